// The seams' scripted back ends, the fixture every test derives from, and the wrappers over the seams.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <limits>

#include "framework/numbers.h"
#include "framework/system_wrappers.h"
#include "platform/scripted_seams.h"
#include "support/seams_fixture.h"

namespace {

class SeamsFixtureTest : public fintest::SeamsTest {};

// Answers are used in the order they were queued: the answer given to ExpectMsgBox goes to the
// first box and AnswerMsgBox's goes to the second; each box is recorded with its text, caption,
// style and answer.
TEST_F(SeamsFixtureTest, MessageBoxesAreRecordedAndAnsweredInOrder) {
  // ExpectMsgBox names the text and caption it expects; AnswerMsgBox on the next line queues an
  // answer with no text to match, so the second box's different text and caption raise no error.
  ExpectMsgBox("Yakin hapus data ini?", "Confirm Delete", IDYES, MB_YESNO | MB_ICONQUESTION);
  AnswerMsgBox(IDNO);
  EXPECT_EQ(MsgBox("Yakin hapus data ini?", "Confirm Delete", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(MsgBox("Simpan?", "Info", MB_YESNO), IDNO);
  ASSERT_EQ(msgBoxes().size(), 2u);
  EXPECT_EQ(msgBoxes()[0].text, "Yakin hapus data ini?");
  EXPECT_EQ(msgBoxes()[0].caption, "Confirm Delete");
  EXPECT_EQ(msgBoxes()[0].style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(msgBoxes()[1].text, "Simpan?");
  EXPECT_EQ(msgBoxes()[1].answer, IDNO);
  EXPECT_TRUE(scripted().errors().empty());
}

// With nothing scripted, each box gets the answer that ends it without acting: OK for OK alone,
// Cancel where the buttons include it, No for yes/no, and Abort for abort/retry/ignore; the icon
// bits change none of these.
TEST_F(SeamsFixtureTest, UnscriptedQuestionsAreReportedAndCancelled) {
  struct Case { int style; int answer; };
  const Case cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNO, IDNO}, {MB_YESNOCANCEL, IDCANCEL},
                        {MB_ABORTRETRYIGNORE, IDABORT}, {MB_RETRYCANCEL, IDCANCEL}};
  // Each unscripted box adds one error, so the loop leaves six errors before the dialog and
  // pickers add five more, eleven in all.
  for (const auto& c : cases) EXPECT_EQ(MsgBox("x", "y", c.style | MB_ICONERROR), c.answer) << c.style;
  platform::FileDialogRequest r;
  r.title = "Pilih";
  EXPECT_FALSE(platform::seams().fileDialogs().Ask(r));
  EXPECT_FALSE(platform::seams().pickers().ChooseColor());
  EXPECT_FALSE(platform::seams().pickers().PageSetup());
  EXPECT_FALSE(platform::seams().pickers().SelectPrinter());
  EXPECT_FALSE(platform::seams().pickers().ChooseFont({"Arial", 9}, 10, 72));
  EXPECT_EQ(scripted().errors().size(), std::size(cases) + 5);
  EXPECT_EQ(scripted().errors()[0], "unexpected message box \"x\" / \"y\" style 16");
  // Index six is the first entry after the six boxes: the file dialog, whose request sets only a
  // title, so the second quoted text is empty.
  EXPECT_EQ(scripted().errors()[6], "unexpected open file dialog \"Pilih\" in \"\"");
  scripted().ClearScript();   // reported on purpose: not a failure of this test
}

// A box whose text differs from the expected one still consumes that answer and returns it, with
// one error quoting the text actually shown; answers that are never asked for stay queued and are
// listed across kinds in the order they were queued.
TEST_F(SeamsFixtureTest, MismatchedAndUnusedAnswersAreReported) {
  ExpectMsgBox("Data tersimpan", "Info", IDOK);
  ExpectMsgBox("never shown", "Info", IDOK);
  AnswerFileDialog("/tmp/a.db3");
  AnswerPrinter("Epson");
  EXPECT_EQ(MsgBox("Data tersimpan..", "Info", MB_OK), IDOK);   // answered all the same
  ASSERT_EQ(scripted().errors().size(), 1u);
  EXPECT_NE(scripted().errors()[0].find("\"Data tersimpan..\""), std::string::npos);
  std::vector<std::string> left = scripted().Unconsumed();
  ASSERT_EQ(left.size(), 3u);
  EXPECT_NE(left[0].find("never shown"), std::string::npos);
  EXPECT_NE(left[1].find("/tmp/a.db3"), std::string::npos);
  EXPECT_NE(left[2].find("Epson"), std::string::npos);
  // ClearScript drops the queued answers as well as the errors, which is why nothing is unconsumed
  // afterwards.
  scripted().ClearScript();
  EXPECT_TRUE(scripted().Unconsumed().empty());
}

// AllowMsgBoxes with no argument answers Yes, and with an argument it answers with that value;
// allowed boxes are still recorded but are not errors.
TEST_F(SeamsFixtureTest, AllowedMessageBoxesAreNoError) {
  AllowMsgBoxes();
  EXPECT_EQ(MsgBox("a", "b", MB_YESNO), IDYES);
  AllowMsgBoxes(IDCANCEL);
  EXPECT_EQ(MsgBox("a", "b", MB_OKCANCEL), IDCANCEL);
  EXPECT_TRUE(scripted().errors().empty());
  EXPECT_EQ(msgBoxes().size(), 2u);
}

// Each picker kind draws from its own queue, and a queued nullopt reads as a cancelled choice.
// Every call is recorded with its arguments, so index two is the font call after the two colour
// calls.
TEST_F(SeamsFixtureTest, PickersAnswerFromTheirQueues) {
  AnswerColor(0x0000FFu);
  AnswerColor(std::nullopt);
  AnswerFont(platform::FontChoice{"Tahoma", 11});
  AnswerPageSetup(true);
  AnswerPrinter("EPSON LX-310");
  auto& p = platform::seams().pickers();
  EXPECT_EQ(p.ChooseColor(), std::optional<std::uint32_t>(0x0000FFu));
  EXPECT_EQ(p.ChooseColor(), std::nullopt);
  auto font = p.ChooseFont({"Times New Roman", 12}, 10, 72);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->face, "Tahoma");
  EXPECT_TRUE(p.PageSetup());
  EXPECT_EQ(p.SelectPrinter(), std::optional<std::string>("EPSON LX-310"));
  ASSERT_EQ(scripted().pickerCalls().size(), 5u);
  EXPECT_EQ(scripted().pickerCalls()[2].kind, platform::PickerCall::Font);
  EXPECT_EQ(scripted().pickerCalls()[2].initialFont.face, "Times New Roman");
  EXPECT_EQ(scripted().pickerCalls()[2].maxPoints, 72);
}

// The fixture gives separate program and working folders, with the working folder made current,
// and starts the clock at a fixed moment. Advancing one second from the last second of a month
// rolls both the day and the month. Each target passed to OpenWithDesktop, file or link, is
// recorded in call order.
TEST_F(SeamsFixtureTest, FoldersClockAndOpenerAreScripted) {
  EXPECT_EQ(platform::ProgramFolderPath(), programDir());
  EXPECT_NE(programDir(), workDir());
  EXPECT_EQ(std::filesystem::current_path().string(), workDir());
  EXPECT_TRUE(std::filesystem::is_directory(programDir()));
  EXPECT_EQ(platform::Now(), QDateTime(QDate(2024, 9, 2), QTime(10, 15, 30)));
  EXPECT_EQ(platform::Today(), QDate(2024, 9, 2));
  SetClock(2025, 1, 31, 23, 59, 59);
  AdvanceClock(1);
  EXPECT_EQ(platform::Now(), QDateTime(QDate(2025, 2, 1), QTime(0, 0, 0)));
  EXPECT_TRUE(platform::OpenWithDesktop(ProgramFile("Lap.html")));
  EXPECT_TRUE(platform::OpenWithDesktop("https://example.org/"));
  EXPECT_EQ(opened(), (std::vector<std::string>{ProgramFile("Lap.html"), "https://example.org/"}));
}

// ModalLoopStarted does not call the OnModal handler at once; it schedules it, so the handler runs
// only after the loop is running. The handler must quit the loop, or exec would never return.
TEST_F(SeamsFixtureTest, ModalFormsAreDrivenFromInsideTheirLoop) {
  QWidget form;
  form.setWindowTitle("Login");
  QEventLoop loop;
  bool ranInLoop = false;
  OnModal([&](QWidget* w) {
    ranInLoop = loop.isRunning();
    EXPECT_EQ(w, &form);
    loop.quit();
  });
  platform::ModalLoopStarted(&form);
  EXPECT_FALSE(ranInLoop);   // not before the loop runs
  loop.exec();
  EXPECT_TRUE(ranInLoop);
  EXPECT_EQ(scripted().modalCount(), 1);
}

// A modal form with no OnModal handler is reported and closed. WA_DeleteOnClose turns the close
// into a deferred deletion. The first flush delivers the posted events, and the second runs the
// DeferredDelete that the first one leaves pending. Only after both does the QPointer read null.
TEST_F(SeamsFixtureTest, AnUnscriptedModalFormIsReportedAndClosed) {
  auto* form = new QWidget;
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->setWindowTitle("Pembayaran");
  form->show();
  QPointer<QWidget> guard(form);
  platform::ModalLoopStarted(form);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  ASSERT_EQ(scripted().errors().size(), 1u);
  EXPECT_EQ(scripted().errors()[0], "unexpected modal form \"Pembayaran\"");
  scripted().ClearScript();
}

// EXPECT_EXIT runs AppExit in a child process, so that real exit is never recorded here. After
// ThrowOnExit, AppExit throws ExitCalled carrying the code instead of ending the process, so
// exits() holds only the 1.
TEST_F(SeamsFixtureTest, AppExitEndsTheProcessWithItsCode) {
  EXPECT_EXIT(AppExit(3), ::testing::ExitedWithCode(3), "");
  ThrowOnExit();
  try {
    AppExit(1);
    ADD_FAILURE() << "AppExit returned";
  } catch (const platform::ExitCalled& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(exits(), std::vector<int>{1});
}

// There is no fixture here: a ScriptedSeams swaps in its own back ends while it lives, and when it
// leaves scope the real ones return. The clock then follows real time again, and the program
// folder is the application's own.
TEST(SeamsRegistry, ScriptedSeamsPutTheRealBackEndsBack) {
  platform::MessageBoxes* real = &platform::seams().messageBoxes();
  {
    platform::ScriptedSeams scripted;
    EXPECT_NE(&platform::seams().messageBoxes(), real);
  }
  // The real clock runs again.
  QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  EXPECT_GE(platform::Now(), before);
  EXPECT_EQ(platform::ProgramFolderPath(), QCoreApplication::applicationDirPath().toStdString());
}

// Filters come as label and pattern pairs split by bars. In the first case the labels come out
// unchanged. The second label gains its patterns in parentheses, with semicolons turned into
// spaces. An empty filter gives an empty list.
TEST(SeamsRegistry, QtNameFiltersFromBarSeparatedFilters) {
  EXPECT_EQ(platform::QtNameFilters("Database files (*.db3)|*.db3|All Files (*.*)|*.*"),
            (QStringList{"Database files (*.db3)", "All Files (*.*)"}));
  EXPECT_EQ(platform::QtNameFilters("Gambar|*.bmp;*.jpg"), QStringList{"Gambar (*.bmp *.jpg)"});
  EXPECT_EQ(platform::QtNameFilters(""), QStringList{});
}

// ----- clipboard -----

class ClipboardTest : public fintest::SeamsTest {};

// Lone line feeds read back as CR LF only when the held text has no carriage return at all, and a
// clipboard holding nothing reads as an empty string.
TEST_F(ClipboardTest, LineFeedsAloneReadAsCarriageReturnLineFeed) {
  struct Case { std::optional<std::string> held; std::string read; };
  const Case cases[] = {
      {"a\tb\nc\td\n", "a\tb\r\nc\td\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      // A text that holds a carriage return is given as it is: its line feeds alone belong to cells.
      {"a\nb\r\nc", "a\nb\r\nc"},
      {"\"Jl. Mawar\nRT 2\"\tBudi\r\n", "\"Jl. Mawar\nRT 2\"\tBudi\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"satu baris", "satu baris"},
      {"", ""},
      {std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SetClipboard(c.held);
    EXPECT_EQ(ClipGetText(), c.read) << (c.held ? *c.held : "(none)");
  }
}

// The empty text returns 0, leaves the held text alone and is not recorded as a write. A real
// write returns 1. Once the clipboard fails, writes return 0 and reads give the empty string.
TEST_F(ClipboardTest, SetTextPutsTheTextAndTheEmptyTextDoesNothing) {
  SetClipboard("lama");
  EXPECT_EQ(ClipSetText(""), 0);
  EXPECT_EQ(clipboard(), std::optional<std::string>("lama"));
  EXPECT_EQ(ClipSetText("Pembayaran Rp 150.000"), 1);
  EXPECT_EQ(clipboard(), std::optional<std::string>("Pembayaran Rp 150.000"));
  EXPECT_EQ(scripted().clipboardWrites(), std::vector<std::string>{"Pembayaran Rp 150.000"});
  scripted().SetClipboardFails(true);
  EXPECT_EQ(ClipSetText("x"), 0);
  EXPECT_EQ(ClipGetText(), "");
}

// The desktop's selection, what a middle click pastes, is read apart from the clipboard, its line ends as the
// clipboard's; a desktop that keeps no selection gives nothing.
TEST_F(ClipboardTest, TheSelectionIsReadApartFromTheClipboard) {
  SetClipboard("di clipboard");
  EXPECT_EQ(ClipGetSelectionText(), "");   // none, as at the start
  // The selection's lone line feeds read as CR LF, the same rule as the clipboard's, while the
  // clipboard keeps its own text.
  SetSelection("175.000\n");
  EXPECT_EQ(ClipGetSelectionText(), "175.000\r\n");
  EXPECT_EQ(ClipGetText(), "di clipboard");
  SetSelection("");
  EXPECT_EQ(ClipGetSelectionText(), "");
  SetSelection("Rp 75.000");
  // A failing clipboard hides the selection as well, even though one is set.
  scripted().SetClipboardFails(true);
  EXPECT_EQ(ClipGetSelectionText(), "");
}

// ----- date and time texts -----

class DateTimeTextTest : public fintest::SeamsTest {};

// The default locale picks the language of the month and weekday names. MMM and MMMM give the
// short and full month, ddd and dddd the short and full weekday. Quoted text is copied as it
// stands, and a doubled quote gives one apostrophe.
TEST_F(DateTimeTextTest, PicturesInIndonesianAndEnglish) {
  SetClock(2024, 8, 17, 22, 5, 9);   // a Saturday
  struct Case { QLocale::Language language; QLocale::Country country; const char* picture; const char* date; };
  const Case dates[] = {
      {QLocale::Indonesian, QLocale::Indonesia, "MMM dd, yyyy", "Agu 17, 2024"},
      {QLocale::Indonesian, QLocale::Indonesia, "dd MMMM yyyy", "17 Agustus 2024"},
      {QLocale::Indonesian, QLocale::Indonesia, "yyyy-MM-dd", "2024-08-17"},
      {QLocale::Indonesian, QLocale::Indonesia, "dddd, d/M/yy", "Sabtu, 17/8/24"},
      {QLocale::Indonesian, QLocale::Indonesia, "'Tanggal' dd 'bulan''s' MM", "Tanggal 17 bulan's 08"},
      {QLocale::English, QLocale::UnitedStates, "MMM dd, yyyy", "Aug 17, 2024"},
      {QLocale::English, QLocale::UnitedStates, "dd MMMM yyyy", "17 August 2024"},
      {QLocale::English, QLocale::UnitedStates, "ddd, yyyy-MM-dd", "Sat, 2024-08-17"},
  };
  for (const auto& c : dates) {
    // setDefault changes the process-wide default locale, which FmtDateNow follows; each case sets
    // it before formatting.
    QLocale::setDefault(QLocale(c.language, c.country));
    EXPECT_EQ(FmtDateNow(c.picture), c.date) << c.picture;
  }
  // In the time pictures, HH is the 24-hour hour padded to two digits and H, m and s are unpadded.
  // hh is the 12-hour hour, tt gives AM or PM, and t gives only its first letter.
  const Case times[] = {
      {QLocale::Indonesian, QLocale::Indonesia, "HH:mm:ss", "22:05:09"},
      {QLocale::Indonesian, QLocale::Indonesia, "H:m:s", "22:5:9"},
      {QLocale::English, QLocale::UnitedStates, "hh:mm tt", "10:05 PM"},
      {QLocale::English, QLocale::UnitedStates, "h 'o''clock' t", "10 o'clock P"},
      {QLocale::English, QLocale::UnitedStates, "HHmmss", "220509"},
  };
  for (const auto& c : times) {
    QLocale::setDefault(QLocale(c.language, c.country));
    EXPECT_EQ(FmtTimeNow(c.picture), c.date) << c.picture;
  }
}

TEST_F(DateTimeTextTest, TheFixedClockGivesTheStatusBarTexts) {
  EXPECT_EQ(FmtDateNow("MMM dd, yyyy"), "Sep 02, 2024");
  EXPECT_EQ(FmtTimeNow("HH:mm:ss"), "10:15:30");
  SetClock(2024, 1, 5, 0, 7, 0);
  // Hour zero shows as 12 AM in a 12-hour picture, and the full month name below comes out in
  // Indonesian under this test's default locale.
  EXPECT_EQ(FmtTimeNow("hh:mm:ss tt"), "12:07:00 AM");
  EXPECT_EQ(FmtDateNow("d MMMM yyyy"), "5 Januari 2024");
}

// Results are cut to at most 259 bytes. The 300 x's give exactly 259. The 150 two-byte characters
// would make 300 bytes, and a cut at 259 would split the 130th character, so the result stops at
// 258 bytes, 129 whole characters.
TEST_F(DateTimeTextTest, LongResultsStopAt259Bytes) {
  std::string picture(300, 'x');
  EXPECT_EQ(FmtDateNow(picture).size(), 259u);
  // never inside a character: "é" is two bytes
  std::string accents;
  for (int i = 0; i < 150; ++i) accents += "é";
  EXPECT_EQ(FmtTimeNow(accents).size(), 258u);
}

// ----- numbers -----

TEST(Numbers, ValReadsTheLeadingNumber) {
  // Val skips leading spaces and tabs, then reads an optional sign, digits and one decimal point,
  // and stops at the first other character. A text with no leading digits gives 0, so "1 000"
  // reads 1 and "Rp 5000" reads 0. 2^53 + 1 has no exact double and reads as 2^53.
  struct Case { const char* text; double value; };
  const Case cases[] = {
      {"12abc", 12}, {"  -3.5x", -3.5}, {"abc", 0}, {"", 0}, {"150000", 150000}, {"+7", 7}, {"-", 0},
      {".5", 0.5}, {"-.25kg", -0.25}, {"5.", 5}, {"1.2.3", 1.2}, {"\t 42 ", 42}, {"1 000", 1}, {"-0", 0},
      {"Rp 5000", 0}, {"007", 7}, {"9007199254740993", 9007199254740992.0},
  };
  for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.value) << c.text;
  // "-0" gives positive zero, not negative zero.
  EXPECT_FALSE(std::signbit(Val("-0")));
}

TEST(Numbers, RoundHalfEven) {
  // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values beyond the long
  // long range clamp to its limits, and NaN gives 0.
  struct Case { double value; long long rounded; };
  const Case cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, 0}, {2.4999, 2}, {2.5001, 3},
      {-2.6, -3}, {0, 0}, {150000.0, 150000}, {1e300, std::numeric_limits<long long>::max()},
      {-1e300, std::numeric_limits<long long>::min()}, {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

}  // namespace

namespace {
// The real back end on the offscreen desktop gives the text back byte for byte, lone line feeds
// included.
TEST(RealClipboard, RoundTripOnTheOffscreenDesktop) {
  auto clip = platform::MakeRealClipboard();
  ASSERT_TRUE(clip->SetText("Nama\tKelas\nBudi\tX IPA 1\n"));
  EXPECT_EQ(clip->GetText(), std::optional<std::string>("Nama\tKelas\nBudi\tX IPA 1\n"));
  ASSERT_TRUE(clip->SetText("Rp 1.500"));
  EXPECT_EQ(clip->GetText(), std::optional<std::string>("Rp 1.500"));
}

// The offscreen desktop keeps no selection (as Windows keeps none): nothing to read, whatever the clipboard holds.
TEST(RealClipboard, NoSelectionOnTheOffscreenDesktop) {
  // Only the offscreen desktop is known to keep no selection; on any other desktop the test is
  // skipped.
  if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "a desktop that may keep a selection";
  auto clip = platform::MakeRealClipboard();
  ASSERT_TRUE(clip->SetText("175.000"));
  ASSERT_FALSE(QGuiApplication::clipboard()->supportsSelection());
  EXPECT_EQ(clip->GetSelectionText(), std::nullopt);
}
}  // namespace

// ----- the real message boxes: owned by the window they speak for ------------------------------------------------
namespace {

// Each window a test opens is held by a QPointer, so one deleted during the test reads null and
// its delete in TearDown does nothing.
class RealBackEndTest : public fintest::SeamsTest {
 protected:
  void TearDown() override {
    for (auto& w : windows_) delete w.data();
  }
  // Windows are shown so they can own a box or be made the active window; onTop sets the
  // stay-on-top flag that a box is expected to share.
  QWidget* Window(const char* title, bool onTop) {
    auto* w = new QWidget;
    w->setWindowTitle(title);
    w->resize(420, 260);
    if (onTop) w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    w->show();
    windows_.emplace_back(w);
    return w;
  }
  std::vector<QPointer<QWidget>> windows_;
};

TEST_F(RealBackEndTest, AMessageBoxStandsInFrontOfTheWindowItSpeaksFor) {
  // ShowRealMsgBoxes shows real boxes, records each one in shownBoxes with its state while open,
  // and answers them, OK in these cases.
  ShowRealMsgBoxes();
  // Each case checks that the box becomes a transient, modal, centred child of its owner, shares
  // the owner's stay-on-top flag, and is enabled even when the owner is disabled.
  struct Case {
    const char* name;
    bool onTop;          // the owner stays on top of other windows (the login, the choosers)
    bool disabled;       // a modal window opened from the owner has disabled it
    bool named;          // the owner is named (else it is the active window)
    bool byControl;      // named by one of its controls
  };
  const Case cases[] = {
      {"always on top", true, false, true, false},
      {"ordinary window", false, false, true, false},
      {"disabled owner", false, true, true, false},
      {"named by a control", true, false, true, true},
      {"the active window", true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* owner = Window(c.name, c.onTop);
    auto* control = new QWidget(owner);
    control->setGeometry(10, 10, 80, 20);
    if (c.disabled) owner->setEnabled(false);
    if (!c.named) QApplication::setActiveWindow(owner);
    const std::size_t before = shownBoxes().size();
    // A handle taken from a child control still leads to its top-level window, which is why the
    // box's parent is expected to be the owner. With no handle, the active window set above
    // becomes the owner.
    const Hwnd named = c.named ? WinHandle(c.byControl ? control : owner) : 0;
    const int answer = c.named ? MsgBox(named, "Data tersimpan..", "Info", MB_OKCANCEL | MB_ICONINFORMATION)
                               : MsgBox("Data tersimpan..", "Info", MB_OKCANCEL | MB_ICONINFORMATION);
    EXPECT_EQ(answer, IDOK);
    ASSERT_EQ(shownBoxes().size(), before + 1);
    const auto& box = shownBoxes().back();
    EXPECT_EQ(box.text, "Data tersimpan..");
    EXPECT_EQ(box.caption, "Info");
    EXPECT_EQ(box.parent.data(), owner);
    EXPECT_TRUE(box.transientForParent);
    EXPECT_EQ(box.onTop, c.onTop);
    EXPECT_TRUE(box.modal);
    EXPECT_TRUE(box.enabled);
    EXPECT_TRUE(box.visible);
    EXPECT_TRUE(box.centredOnParent);
    ASSERT_FALSE(msgBoxes().empty());
    EXPECT_EQ(msgBoxes().back().owner.data(), owner);
    EXPECT_EQ(msgBoxes().back().ownerTitle, c.name);
    EXPECT_EQ(msgBoxes().back().answer, IDOK);
    // The box is gone with its answer; the owner keeps what it was.
    EXPECT_TRUE(owner->findChildren<QMessageBox*>().isEmpty());
    EXPECT_EQ(owner->isEnabled(), !c.disabled);
  }
}

// The callback runs while the real box is open. Deleting its owner ends the yes/no/cancel box with
// Cancel and leaves no modal widget behind. The QPointer lets the test see the deletion without a
// dangling pointer.
TEST_F(RealBackEndTest, ABoxWhoseWindowGoesEndsWithItsCancelAnswer) {
  QPointer<QWidget> owner = Window("Pembayaran", true);
  scripted().UseRealMessageBoxes([&](QWidget* box) {
    EXPECT_EQ(box->parentWidget(), owner.data());
    delete owner.data();   // the window closes while its box is open
  });
  EXPECT_EQ(MsgBox(WinHandle(owner), "Simpan data ini?", "Confirm", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_TRUE(owner.isNull());
  EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);
}

// With no active window and no handle, the box has no parent, yet it is still modal and shown.
TEST_F(RealBackEndTest, WithoutAWindowTheBoxStandsAlone) {
  ShowRealMsgBoxes();
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(MsgBox("Tidak ada data..", "Info", MB_OK), IDOK);
  ASSERT_EQ(shownBoxes().size(), 1u);
  EXPECT_EQ(shownBoxes()[0].parent.data(), nullptr);
  EXPECT_TRUE(shownBoxes()[0].modal);
  EXPECT_TRUE(shownBoxes()[0].visible);
}

}  // namespace
