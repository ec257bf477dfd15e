// SPDX-License-Identifier: GPL-3.0-or-later
#include "UMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "AccessibleNames.h"
#include "ActivityIndicator.h"
#include "AmountImport.h"
#include "AmountItem.h"
#include "AutoLetteringCommands.h"
#include "ErrorDisplay.h"
#include "ExampleList.h"
#include "FecSession.h"
#include "HelpDetails.h"
#include "LetteringCommands.h"
#include "LinkLabel.h"
#include "LongSearchInput.h"
#include "LongSearchLines.h"
#include "MessageDialogs.h"
#include "PanelAnimation.h"
#include "PanelSlides.h"
#include "ReconciliationCommands.h"
#include "ResultsCommands.h"
#include "ResultsExport.h"
#include "ResultsMemoFiller.h"
#include "RunControl.h"
#include "StyleBook.h"
#include "StyledButton.h"
#include "SumFieldPaste.h"
#include "SvgImage.h"
#include "ToleranceDialog.h"
#include "WebAddress.h"
#include "YearEndCommands.h"
#include "amounts/AmountTextRead.h"
#include "amounts/AmountTextWrite.h"
#include "amounts/FormatSettings.h"
#include "amounts/TypedAmount.h"
#include "lettering/LetteringBook.h"
#include "ui_UMain.h"

namespace tallivo {

namespace {

constexpr int ClientWidth = 730;
constexpr int ClientHeight = 276;

QString FromU16(const std::u16string& Text) {
  return QString::fromStdU16String(Text);
}

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFormMain>()) {
  InitResources();
  ui->setupUi(this);

  // Fixed single border: system menu, minimise and close, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(ClientWidth, ClientHeight);
  setAttribute(Qt::WA_StyledBackground);
  setWindowIcon(QIcon(QStringLiteral(":/icons/tallivo.svg")));

  ui->LbInfoLink->setText(QString::fromUtf8(TALLIVO_HOME_URL));
  ui->LabelLink->ShadowEffect()->setObjectName(QStringLiteral("ShadowEffect"));
  ui->LbInfoLink->ShadowEffect()->setObjectName(QStringLiteral("ShadowEffectVorkan"));
  ApplyStyleBook(*this);
  NameControlsForScreenReaders(*this);

  FMemoFiller = new TResultsMemoFiller(*ui->memoResultat);
  FRunControl = new TRunControl(*this);
  FResultsCommands = new TResultsCommands(*ui->memoResultat, *ui->Btn_RechercheEtendue,
                                          *ui->Btn_SommesProches, *ui->TheListeMontants);
  FResultsCommands->AddCompanion(TResultsCommands::TOffer::NearestSums, *ui->Btn_SommesTolerees);
  CreateAnimations();
  ConnectHandlers();
  // Added commands: context menus, shortcuts, drag and drop.
  new TResultsExport(*ui->memoResultat, *FA_Resultat,
                     [this]() -> const TLetteringBook& { return FLettering->Book(); });
  auto* Import = new TAmountImport(*ui->TheListeMontants, *ui->Ed_AjoutMontant, *this);
  new TSumFieldPaste(*ui->Ed_Cible, *this);
  new THelpDetails(*ui->Image_Aide2, *this);
  FLettering = new TLetteringCommands(*ui->TheListeMontants, *ui->memoResultat, *ui->Ed_Cible,
                                      *this, [this] {
                                        if (FRunControl->IsRunning()) return false;
                                        RunPanelCommand(&TFormMain::Btn_RechercherClick);
                                        return true;
                                      });
  connect(FMemoFiller, &TResultsMemoFiller::Filled, FLettering, &TLetteringCommands::RefreshLines);
  FFec = new TFecSession(*ui->TheListeMontants, *ui->memoResultat, *FLettering, *this);
  Import->SetFileHandler([this](const QString& Path, const QByteArray& Bytes) {
    const std::optional<bool> Opened = FFec->OpenFile(Path, Bytes);
    // The results were the old list's.
    if (Opened.value_or(false)) ClearResults();
    return Opened;
  });
  Import->SetFillHandler([this](bool Replace) { return FillListFromFile(Replace); });
  new TAutoLetteringCommands(
      *ui->TheListeMontants, *ui->memoResultat, *FLettering, *FFec, *this,
      [this] { return !FRunControl->IsRunning(); },
      [this](const QStringList& Lines) {
        FMemoFiller->Cancel();
        ui->memoResultat->setPlainText(Lines.join(u'\n'));
        FResultsCommands->Offer(TResultsCommands::TOffer::None);
        RunPanelCommand(&TFormMain::ShowResultsPanel);
      });
  auto* YearEnd = new TYearEndCommands(*ui->TheListeMontants, *FLettering, *FFec, *this);
  new TReconciliationCommands(*ui->TheListeMontants, *FLettering, *FFec, *YearEnd, *this);
  FormCreate();
  PlaceAtScreenCentre();
}

// Stops the long-list searches and waits for their threads, then frees
// TheLettrage, before the controls go.
TFormMain::~TFormMain() = default;

void TFormMain::CreateAnimations() {
  // The welcome panel starts in view, the three others out of it.
  FA_Executer = MakePanelAnimation(ui->Gb_Executer, QStringLiteral("FA_Executer"), true);
  FA_Aide = MakePanelAnimation(ui->Gb_Aide, QStringLiteral("FA_Aide"), true);
  FA_Resultat = MakePanelAnimation(ui->Gb_Resultat, QStringLiteral("FA_Resultat"), true);
  FA_Accueil = MakePanelAnimation(ui->Gb_Accueil, QStringLiteral("FA_Accueil"), false);
}

void TFormMain::ConnectHandlers() {
  // Every handler runs through RunHandler(): an error it lets out is shown
  // here and goes no further.
  const auto Guarded = [this](void (TFormMain::*Handler)()) {
    return [this, Handler] { RunHandler(this, [this, Handler] { (this->*Handler)(); }); };
  };
  connect(ui->BtnAjouter, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_AjouterClick));
  connect(ui->Btn_Effacer, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_EffacerClick));
  const auto PanelCommand = [this](TPanelCommand Command) {
    return [this, Command] { RunPanelCommand(Command); };
  };
  connect(ui->Btn_EffacerTout, &QPushButton::clicked, this,
          PanelCommand(&TFormMain::Btn_EffacerToutClick));
  connect(ui->Btn_Rechercher, &QPushButton::clicked, this,
          PanelCommand(&TFormMain::Btn_RechercherClick));
  connect(ui->Btn_Annuler, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_AnnulerClick));
  connect(ui->Btn_Aide, &QPushButton::clicked, this, PanelCommand(&TFormMain::Btn_AideClick));
  connect(ui->Btn_Exemple, &QPushButton::clicked, this, PanelCommand(&TFormMain::Btn_ExempleClick));
  connect(ui->Btn_Quitter, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_QuitterClick));
  connect(ui->Btn_RechercheEtendue, &QPushButton::clicked, this,
          PanelCommand(&TFormMain::Btn_RechercheEtendueClick));
  connect(ui->Btn_SommesProches, &QPushButton::clicked, this,
          Guarded(&TFormMain::Btn_SommesProchesClick));
  connect(ui->Btn_SommesTolerees, &QPushButton::clicked, this,
          Guarded(&TFormMain::Btn_SommesToleresClick));
  ui->Ed_AjoutMontant->installEventFilter(this);

  for (TLinkLabel* Link : {ui->LabelLink, ui->LbInfoLink}) {
    connect(Link, &TLinkLabel::Clicked, this,
            [this, Link] { RunHandler(this, [this, Link] { LabelLinkClick(*Link); }); });
    connect(Link, &TLinkLabel::MouseMoved, this,
            [this, Link] { RunHandler(this, [this, Link] { LabelLinkMouseMove(*Link); }); });
  }

  for (TPanelAnimation* Animation : {FA_Aide, FA_Resultat, FA_Accueil}) {
    connect(Animation, &TPanelAnimation::Finished, this,
            [this, Animation] { RunHandler(this, [this, Animation] { Inverser(*Animation); }); });
  }
  connect(FA_Executer, &TPanelAnimation::Finished, this, Guarded(&TFormMain::FA_ExecuterFinish));

  connect(FRunControl, &TRunControl::RunningChanged, this, [this] { FollowRunState(); });
  connect(FRunControl, &TRunControl::CloseConfirmed, this, [this] {
    FPendingPanelCommand = nullptr;
    FLettering->SearchRequestReplaced();
    FMemoFiller->Cancel();
  });
}

void TFormMain::PlaceAtScreenCentre() {
  const QScreen* Screen = screen();
  if (Screen == nullptr) return;
  QRect Frame(QPoint(), size());
  Frame.moveCenter(Screen->availableGeometry().center());
  move(Frame.topLeft());
}

bool TFormMain::event(QEvent* Event) {
  const bool Result = QWidget::event(Event);
  if (Event->type() == QEvent::WindowActivate) RunHandler(this, [this] { FormActivate(); });
  return Result;
}

bool TFormMain::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ui->Ed_AjoutMontant && Event->type() == QEvent::KeyPress) {
    bool Handled = false;
    RunHandler(this,
               [&] { Handled = Ed_AjoutMontantKeyDown(static_cast<const QKeyEvent&>(*Event)); });
    return Handled;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TFormMain::closeEvent(QCloseEvent* Event) {
  Event->setAccepted(FRunControl->CloseRequested([this] {
    bool CanClose = false;
    RunHandler(this, [&] { CanClose = FormCloseQuery(); });
    return CanClose;
  }));
}

// ---------------------------------------------------------------------------
// Window events

void TFormMain::FormCreate() {
  TheLettrage = std::make_unique<TLettrage>();
  TheLettrage->SetOnChange(
      [this](TLettrage& Sender, int32_t Position) { Avancement(Sender, Position); });
}

void TFormMain::FormActivate() {
  ui->Ed_AjoutMontant->setFocus(Qt::ActiveWindowFocusReason);
}

bool TFormMain::FormCloseQuery() {
  // Lettering of a FEC lives only in the window until it is saved.
  if (FLettering->Book().Unsaved() || FFec->OtherUnsaved())
    return ShowMessageDialog(
               this, QStringLiteral("Les lettrages ne sont pas enregistrés. Quitter quand même ?"),
               TDialogKind::Confirmation,
               TDialogButton::Yes | TDialogButton::No) == TDialogResult::Yes;
  // Only "Oui" closes: Esc or the dialog's close box keep the window open, as
  // "Non" does, since nothing saves the list.
  return ShowMessageDialog(this, QStringLiteral("Voulez-vous vraiment quitter ?"),
                           TDialogKind::Confirmation,
                           TDialogButton::Yes | TDialogButton::No) == TDialogResult::Yes;
}

void TFormMain::Btn_QuitterClick() {
  close();
}

// ---------------------------------------------------------------------------
// Amount list

void TFormMain::Btn_AjouterClick() {
  QLineEdit& Field = *ui->Ed_AjoutMontant;
  const std::optional<std::u16string> Normalised =
      NormaliseAddedAmount(Field.text().toStdU16String(), FormatSettings);
  if (!Normalised) return;
  Field.setText(FromU16(*Normalised));

  // A text that is no amount throws from here: the field keeps its
  // normalised text for the user to mend, and no item is added.
  const QString Text = Field.text();
  const float Value = StrToAmount(Text.toStdU16String(), FormatSettings);
  AddAmountItem(*ui->TheListeMontants, Text, Value);

  Field.clear();
  Field.setFocus();
}

bool TFormMain::Ed_AjoutMontantKeyDown(const QKeyEvent& Event) {
  if (Event.key() != Qt::Key_Return && Event.key() != Qt::Key_Enter) return false;
  // Handled even when the amount is refused, so that the key goes no further
  // (the field would report it as returnPressed).
  RunHandler(this, [this] { Btn_AjouterClick(); });
  return true;
}

void TFormMain::Btn_EffacerClick() {
  QListWidget& List = *ui->TheListeMontants;
  const QList<QListWidgetItem*> Selected = List.selectedItems();
  if (Selected.isEmpty()) return;
  const int Row = List.row(Selected.front());
  delete List.takeItem(Row);
  // The selection stays in place, so that "Effacer" again deletes the next
  // amount; an emptied list has none.
  if (List.count() == 0) return;
  List.setCurrentRow(std::min(Row, List.count() - 1), QItemSelectionModel::ClearAndSelect);
}

void TFormMain::Btn_EffacerToutClick() {
  if (ShowMessageDialog(this, QStringLiteral("confirmez l'éffacement de la liste"),
                        TDialogKind::Information,
                        TDialogButton::Yes | TDialogButton::No) == TDialogResult::Yes &&
      LeaveList())
    ui->TheListeMontants->clear();
  ui->Ed_Cible->clear();
  FMemoFiller->Cancel();
  ui->memoResultat->clear();
  FResultsCommands->Offer(TResultsCommands::TOffer::None);
  AfficherPanneau(*FA_Accueil);
}

bool TFormMain::LeaveList() {
  if ((FLettering->Book().Unsaved() || FFec->OtherUnsaved()) &&
      ShowMessageDialog(
          this, QStringLiteral("Les lettrages ne sont pas enregistrés. Continuer quand même ?"),
          TDialogKind::Confirmation, TDialogButton::Yes | TDialogButton::No) != TDialogResult::Yes)
    return false;
  FFec->Close();
  FLettering->Restart({}, false);
  return true;
}

bool TFormMain::FillListFromFile(bool Replace) {
  QListWidget& List = *ui->TheListeMontants;
  // Amounts added to a list keep it the same list, unless it is a FEC's:
  // the file's amounts are none of the FEC's lines.
  const bool NewList = Replace || List.count() == 0;
  if ((NewList || FFec->HasFile()) && !LeaveList()) return false;
  if (NewList) List.clear();
  ClearResults();
  return true;
}

void TFormMain::ClearResults() {
  FMemoFiller->Cancel();
  ui->memoResultat->clear();
  FResultsCommands->Offer(TResultsCommands::TOffer::None);
}

// ---------------------------------------------------------------------------
// Search run

void TFormMain::Btn_RechercherClick() {
  // Every item of the list, or all but one for a counterpart search.
  const TSearchItems Items = FLettering->TakeSearchItems();
  // The counterpart is searched among the other items however many they
  // are: beyond the engine's reach or under its minimum, by the long-list
  // search.
  const auto Others = static_cast<size_t>(Items.Items.size());
  if (Items.Counterpart != nullptr &&
      (Others > static_cast<size_t>(TLettrage::MaxMontants) || AmountCountWarning(Others))) {
    StartExtendedSearch(Items);
    return;
  }
  // The engine reads the text as the user wrote it and matches the sum
  // exactly as written.
  const QString Sum = FromU16(NormaliseSum(ui->Ed_Cible->text().toStdU16String(), FormatSettings));
  ui->Ed_Cible->setText(Sum);
  bool Readable = true;
  try {
    TheLettrage->SetTarget(Sum.toStdU16String());
  } catch (const EConvertError&) {
    Readable = false;
  } catch (const EOverflow&) {
    Readable = false;
  }
  if (!Readable) {
    ShowMessageDialog(this, FromU16(SumWarning(Sum.toStdU16String())), TDialogKind::Warning,
                      TDialogButton::Ok);
    return;
  }

  if (const auto TooFew = AmountCountWarning(static_cast<size_t>(Items.Items.size()))) {
    ShowMessageDialog(this, FromU16(*TooFew), TDialogKind::Warning, TDialogButton::Ok);
    return;
  }

  ui->LbNbTest->setText(QStringLiteral("0"));
  ui->LbNbSolution->setText(QStringLiteral("0"));
  FMemoFiller->Cancel();
  ui->memoResultat->clear();
  FResultsCommands->Offer(TResultsCommands::TOffer::None);
  FExtendedNext = false;
  TheLettrage->Clear();
  // Every item was read when it was added; Add() says -1 for a text it cannot
  // read, which the list never holds.
  for (const QListWidgetItem* Item : Items.Items) TheLettrage->Add(Item->text().toStdU16String());
  FLettering->SearchStarted(Items, [this](size_t Line) -> std::optional<std::vector<int>> {
    if (Line >= TheLettrage->Resultat().size()) return std::nullopt;
    return TheLettrage->MatchPositions(Line);
  });
  ui->LbNbPossible->setText(FromU16(IntToStr(TheLettrage->Conbination())));
  AfficherPanneau(*FA_Executer);
}

void TFormMain::StartSearchRun() {
  // The commands that would refill the engine or send the progress panel
  // away are refused while the run goes on, so a run never starts inside
  // another; this is the last guard.
  if (FRunControl->IsRunning()) return;
  if (FExtendedNext) {
    StartExtendedRun();
    return;
  }
  if (!FRunControl->Begin([this] { TheLettrage->Abort(); },
                          [this] { RunHandler(this, [this] { StartSearchRun(); }); }))
    return;
  // The memo may still be taking the previous run's lines, which Start()
  // clears.
  FMemoFiller->Cancel();
  FResultsShown = false;
  try {
    TheLettrage->Start();
  } catch (...) {
    FRunControl->Abandon();
    throw;
  }
  if (FRunControl->End(QStringLiteral("%1 combinations").arg(TheLettrage->Conbination()))) return;
  RunPendingPanelCommand();
}

void TFormMain::ShowResultsPanel() {
  AfficherPanneau(*FA_Resultat);
}

void TFormMain::Avancement(TLettrage& Sender, int32_t Position) {
  FRunControl->Notified(!Sender.IsRunning());
  // Handles what is pending and returns at once: waiting for the next event
  // (the indicator ticks every 30 ms) would hold the run at every
  // notification.
  QCoreApplication::processEvents();
  ui->LbNbTest->setText(FromU16(IntToStr(Position)));
  ui->LbNbSolution->setText(FromU16(IntToStr(Sender.Soluce())));
  if (!Sender.IsRunning()) Arreter();
}

void TFormMain::Arreter() {
  // "Arrêter" calls this, and so does the notification that follows it: a
  // run's results are shown once, and a further click changes nothing.
  if (FResultsShown) return;
  FResultsShown = true;
  FMemoFiller->Fill(TheLettrage->Resultat());
  FResultsCommands->Offer(TResultsCommands::OfferFor(TheLettrage->Resultat()));
  AfficherPanneau(*FA_Resultat);
  TheLettrage->Stop();
  ui->AniIndicator->setEnabled(false);
  // Disabled again by the progress panel's departure.
  ui->Btn_Annuler->setEnabled(true);
}

void TFormMain::Btn_AnnulerClick() {
  if (FExtendedRun != nullptr) {
    // The results come with the end of the search's thread, within 50 ms.
    ui->Btn_Annuler->setEnabled(false);
    FExtendedRun->Stop();
    return;
  }
  if (FResultsShown) return;
  ui->Btn_Annuler->setEnabled(false);
  TheLettrage->Abort();
  Arreter();
}

void TFormMain::FollowRunState() {
  const bool Idle = !FRunControl->IsRunning();
  ui->Btn_Rechercher->setEnabled(Idle);
  ui->Btn_Aide->setEnabled(Idle);
  ui->Btn_EffacerTout->setEnabled(Idle);
  ui->Btn_Exemple->setEnabled(Idle && FExempleByPanels);
  ui->Btn_RechercheEtendue->setEnabled(Idle);
  ui->Btn_SommesProches->setEnabled(Idle);
  ui->Btn_SommesTolerees->setEnabled(Idle);
}

// ---------------------------------------------------------------------------
// The long-list search

void TFormMain::Btn_RechercheEtendueClick() {
  // Every item in list order, as ReadLongSearchInput() reads them; a
  // counterpart asked for belongs to the 20-amount search alone.
  FLettering->TakeSearchItems();
  TSearchItems Items;
  for (int Row = 0; Row < ui->TheListeMontants->count(); ++Row)
    Items.Items << ui->TheListeMontants->item(Row);
  StartExtendedSearch(Items);
}

void TFormMain::StartExtendedSearch(const TSearchItems& Items) {
  std::optional<TLongSearchInput> Input = ReadLongSearchInput(*this, *ui->Ed_Cible, Items);
  if (!Input) return;
  FExtendedInput = std::move(*Input);
  // Line 0 is the count; line n is the nth combination listed, once the run
  // has listed them.
  FExtendedMatches.clear();
  FLettering->SearchStarted(Items, [this](size_t Line) -> std::optional<std::vector<int>> {
    if (Line == 0 || Line > FExtendedMatches.size()) return std::nullopt;
    return FExtendedMatches[Line - 1];
  });
  // The share done stands in for the count of combinations tried, which this
  // search does not try one by one.
  ui->LbNbPossible->setText(QStringLiteral("—"));
  ui->LbNbTest->setText(QStringLiteral("0 %"));
  ui->LbNbSolution->setText(QStringLiteral("—"));
  FMemoFiller->Cancel();
  ui->memoResultat->clear();
  FResultsCommands->Offer(TResultsCommands::TOffer::None);
  FExtendedNext = true;
  AfficherPanneau(*FA_Executer);
}

void TFormMain::StartExtendedRun() {
  if (!FRunControl->Begin(
          [this] {
            if (FExtendedRun != nullptr) FExtendedRun->Stop();
          },
          [this] { RunHandler(this, [this] { StartSearchRun(); }); }))
    return;
  FExtendedNext = false;
  FMemoFiller->Cancel();
  FResultsShown = false;
  FExtendedRun = std::make_unique<TLongSearchRun>(
      std::move(FExtendedInput.Amounts), std::move(FExtendedInput.Target), TLongSearchOptions{});
  connect(FExtendedRun.get(), &TLongSearchRun::Progressed, this, [this](double Done) {
    FRunControl->Notified(false);
    ui->LbNbTest->setText(QStringLiteral("%1 %").arg(static_cast<int>(Done * 100.0)));
  });
  connect(FExtendedRun.get(), &TLongSearchRun::Finished, this,
          [this] { RunHandler(this, [this] { ExtendedRunFinished(); }); });
  FExtendedRun->Start();
}

void TFormMain::ExtendedRunFinished() {
  // Deleted once this handler is over: its signal is still being delivered.
  TLongSearchRun& Run = *FExtendedRun;
  FExtendedRun.release()->deleteLater();
  const TLongSearchResult& Result = Run.Result();
  const bool Complete = !Run.Refusal() && !Result.Stopped;
  FRunControl->Notified(Complete);

  QStringList Lines;
  if (Run.Refusal())
    Lines << QStringLiteral("Attention - ") + QString::fromStdString(*Run.Refusal());
  else
    Lines = ExtendedSearchLines(Run.Amounts(), Result, FormatSettings);
  FExtendedLines.clear();
  for (const QString& Line : Lines) FExtendedLines.push_back(Line.toStdU16String());
  if (!Run.Refusal() && !Result.Stopped) FExtendedMatches = Result.Exact.Matches;
  if (Complete) {
    ui->LbNbTest->setText(QStringLiteral("100 %"));
    ui->LbNbSolution->setText(QString::fromStdString(Result.Exact.Count.str()));
  }
  FResultsShown = true;
  FMemoFiller->Fill(FExtendedLines);
  FResultsCommands->Offer(Complete ? TResultsCommands::OfferFor(FExtendedLines)
                                   : TResultsCommands::TOffer::None);
  AfficherPanneau(*FA_Resultat);
  ui->AniIndicator->setEnabled(false);
  // Disabled again by the progress panel's departure.
  ui->Btn_Annuler->setEnabled(true);

  const QString Summary = Run.Refusal()
                              ? QStringLiteral("long-list search refused")
                              : QStringLiteral("long-list search of %1 amounts, %2 combinations")
                                    .arg(Run.Amounts().size())
                                    .arg(QString::fromStdString(Result.Exact.Count.str()));
  if (FRunControl->End(Summary)) return;
  RunPendingPanelCommand();
}

void TFormMain::Btn_SommesProchesClick() {
  if (FRunControl->IsRunning()) return;
  std::optional<TLongSearchInput> Input = ReadLongSearchInput(
      *this, *ui->Ed_Cible, NearSearchItems(*ui->TheListeMontants, FLettering->Book()));
  if (!Input) return;
  TLongSearchOptions Options;
  Options.Limit = 20;
  Options.Nearest = true;
  StartNearestRun(std::move(*Input), std::move(Options));
}

void TFormMain::Btn_SommesToleresClick() {
  if (FRunControl->IsRunning()) return;
  std::optional<TLongSearchInput> Input = ReadLongSearchInput(
      *this, *ui->Ed_Cible, NearSearchItems(*ui->TheListeMontants, FLettering->Book()));
  if (!Input) return;
  std::optional<std::string> Tolerance = AskTolerance(this, FToleranceText);
  if (!Tolerance) return;
  FNearTolerance = *Tolerance;
  TLongSearchOptions Options;
  Options.Limit = 20;
  Options.Tolerance = std::move(Tolerance);
  StartNearestRun(std::move(*Input), std::move(Options));
}

void TFormMain::StartNearestRun(TLongSearchInput Input, TLongSearchOptions Options) {
  // Waits for nothing: the results panel stays in view, and the command
  // cannot be clicked while the quit question is open.
  if (!FRunControl->Begin(
          [this] {
            if (FNearestRun != nullptr) FNearestRun->Stop();
          },
          {}))
    return;
  FNearestRun = std::make_unique<TLongSearchRun>(std::move(Input.Amounts), std::move(Input.Target),
                                                 std::move(Options));
  connect(FNearestRun.get(), &TLongSearchRun::Progressed, this,
          [this] { FRunControl->Notified(false); });
  connect(FNearestRun.get(), &TLongSearchRun::Finished, this,
          [this] { RunHandler(this, [this] { NearestRunFinished(); }); });
  FNearestRun->Start();
}

void TFormMain::NearestRunFinished() {
  TLongSearchRun& Run = *FNearestRun;
  FNearestRun.release()->deleteLater();
  const bool Complete = !Run.Refusal() && !Run.Result().Stopped;
  FRunControl->Notified(Complete);
  QStringList Lines;
  if (Run.Refusal())
    Lines << QStringLiteral("Attention - ") + QString::fromStdString(*Run.Refusal());
  else
    Lines = Run.Result().NearSearched
                ? NearMatchesLines(Run.Amounts(), FNearTolerance, Run.Result(), FormatSettings)
                : NearestSumsLines(Run.Amounts(), Run.Result(), FormatSettings);
  for (const QString& Line : Lines) ui->memoResultat->appendPlainText(Line);
  if (Complete || Run.Refusal()) FResultsCommands->Offer(TResultsCommands::TOffer::None);
  if (FRunControl->End(QStringLiteral("nearest sums of %1 amounts").arg(Run.Amounts().size())))
    return;
  RunPendingPanelCommand();
}

// ---------------------------------------------------------------------------
// Help and welcome panels

void TFormMain::Btn_AideClick() {
  AfficherPanneau(*FA_Aide);
}

void TFormMain::Btn_ExempleClick() {
  QListWidget& List = *ui->TheListeMontants;
  // Nothing else keeps the user's list: ask before it is replaced.
  if (List.count() > 0 &&
      ShowMessageDialog(this,
                        QStringLiteral("La liste des montants sera remplacée par l'exemple. "
                                       "Continuer ?"),
                        TDialogKind::Confirmation,
                        TDialogButton::Yes | TDialogButton::No) != TDialogResult::Yes)
    return;

  ui->Ed_Cible->setText(ExampleSum(FormatSettings));
  if (!LeaveList()) return;
  List.clear();
  AddExampleAmounts(List, FormatSettings);
  Btn_RechercherClick();
}

void TFormMain::LabelLinkClick(QLabel& Sender) {
  OpenWebAddress(Sender.text());
}

void TFormMain::LabelLinkMouseMove(QLabel& Sender) {
  // Set on the label, the hand shows wherever the mouse is over a link and
  // nowhere else.
  Sender.setCursor(Qt::PointingHandCursor);
}

// ---------------------------------------------------------------------------
// Panel switching. An animation's Inverse flag says where its panel is: true
// out of view, false in view. Only the finish handlers flip it, so during a
// slide it still tells where the panel was before.

void TFormMain::AfficherPanneau(TPanelAnimation& TheAnimation) {
  if (!TheAnimation.Inverse()) return;
  for (TPanelAnimation* Animation : {FA_Accueil, FA_Aide, FA_Executer, FA_Resultat}) {
    if (!Animation->Inverse()) {
      Animation->SetDelay(0.0);
      Animation->Start();
    }
  }
  // Comes in once the panels going out have had the time to leave.
  TheAnimation.SetDelay(PanelSlideSeconds);
  TheAnimation.Start();
}

void TFormMain::Inverser(TPanelAnimation& Sender) {
  Sender.SetInverse(!Sender.Inverse());
  FExempleByPanels = !Sender.Inverse();
  FollowRunState();
  RunPendingPanelCommand();
}

void TFormMain::FA_ExecuterFinish() {
  FA_Executer->SetInverse(!FA_Executer->Inverse());
  const bool Arrived = !FA_Executer->Inverse();
  ui->Btn_Annuler->setEnabled(Arrived);
  ui->AniIndicator->setEnabled(Arrived);
  if (Arrived)
    StartSearchRun();
  else
    RunPendingPanelCommand();
}

bool TFormMain::PanelsSliding() const {
  for (const TPanelAnimation* Animation : {FA_Accueil, FA_Aide, FA_Executer, FA_Resultat})
    if (Animation->IsRunning()) return true;
  return false;
}

void TFormMain::RunPanelCommand(TPanelCommand Command) {
  // A command taken during a slide would act on flags that the slide is
  // about to change: it waits, and a later one replaces it.
  if (PanelsSliding()) {
    if (FPendingPanelCommand != nullptr) FLettering->SearchRequestReplaced();
    FPendingPanelCommand = Command;
    return;
  }
  RunHandler(this, [this, Command] { (this->*Command)(); });
}

void TFormMain::RunPendingPanelCommand() {
  if (FPendingPanelCommand == nullptr || PanelsSliding() || FRunControl->IsRunning()) return;
  const TPanelCommand Command = std::exchange(FPendingPanelCommand, nullptr);
  RunHandler(this, [this, Command] { (this->*Command)(); });
}

}  // namespace tallivo
