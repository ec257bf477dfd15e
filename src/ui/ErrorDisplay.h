// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error display: an exception that leaves an event handler is shown to the
// user, and the program goes on with the next event. Every handler of the
// window runs through RunHandler(), so that no exception travels through Qt's
// event machinery.

#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace tallivo {

// The text shown for an error message: the message followed by "." when the
// code of its last UTF-16 unit is above that of "."; an empty message as is.
QString ErrorDisplayText(const QString& Message);

// Shows ErrorDisplayText(Message) in a message dialog with no title, no icon
// and the single button OK. Never throws.
void ShowErrorMessage(QWidget* Parent, const QString& Message) noexcept;

// Shows the message of an exception (what(), read as UTF-8). Never throws.
void ShowException(QWidget* Parent, const std::exception& Error) noexcept;

// The same for an exception that is not a std::exception. Never throws.
void ShowUnknownException(QWidget* Parent) noexcept;

// Calls Handler; an exception it lets out is shown, then swallowed.
template <typename THandler>
void RunHandler(QWidget* Parent, THandler&& Handler) noexcept {
  try {
    std::forward<THandler>(Handler)();
  } catch (const std::exception& Error) {
    ShowException(Parent, Error);
  } catch (...) {
    ShowUnknownException(Parent);
  }
}

}  // namespace tallivo
