// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notices a search writes as a result line in place of combinations. The
// window reads some of them back to offer what comes next (the long-list
// search after NoticeTooMany, the nearest sums after NoticeNoSolution).

#include <string>

namespace tallivo {

inline const std::u16string NoticeTooMany = u"Attention - la recherche est limitée à 20 montants";
inline const std::u16string NoticeEmpty = u"Attention - la liste des montants est vide";
inline const std::u16string NoticeZeroTarget = u"Attention - Le montant a rechercher est zéro! ";
inline const std::u16string NoticeNoSolution = u"Information - Pas de solution";

}  // namespace tallivo
