// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmMain.h"

#include "MessageBoxes.h"
#include "Texts.h"
#include "app/Version.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "look/Look.h"
#include "look/NarrowComboBox.h"
#include "record/Clock.h"
#include "speech/SpeechEngine.h"
#include "speech/Waiter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtMath>

namespace xinghe {

using namespace look;
using namespace texts;

namespace {

// The two texts of eight spaces each that the engine is registered with.
const QString RegisterText = QString(8, QLatin1Char(' '));

template <typename W> W* placed(W* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(twipsRect(left, top, width, height));
    return widget;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                  int height) {
    QLabel* label = placed(new Caption(caption, parent), name, left, top, width, height);
    paint(label, PaleBlue);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
    auto* button = placed(new Button(caption, LightCyan, parent), name, left, top, 1332, 372);
    button->setFont(look::font(SongTi, 13.8, true));
    button->setAutoDefault(true); // Enter on a focused button clicks it
    return button;
}

QComboBox* makeCombo(QComboBox* box, const QString& name, const QString& tip, const QString& family, int left, int top,
                     int width) {
    placed(box, name, left, top, width, 336);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert); // typing into the text part adds nothing
    box->setCompleter(nullptr);                // and chooses no entry
    box->setFont(look::font(family, 12));
    box->setToolTip(tip);
    paint(box, LightGrey);
    return box;
}

QLineEdit* makeLine(QWidget* parent, const QString& name, const QString& family, int left, int top, bool readOnly) {
    auto* box = placed(new QLineEdit(parent), name, left, top, 4812, 492);
    box->setFont(look::font(family, 16.8, true));
    box->setReadOnly(readOnly);
    paint(box, LightGrey);
    return box;
}

QPlainTextEdit* makeMultiLine(QWidget* parent, const QString& name, const QFont& f, int left, int top, int height,
                              bool readOnly, bool scrollBar) {
    auto* box = placed(new QPlainTextEdit(parent), name, left, top, 4812, height);
    box->setFont(f);
    box->setReadOnly(readOnly);
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paint(box, LightGrey);
    return box;
}

} // namespace

FrmMain::FrmMain(QString dataDir, SpeechEngine& speech, MessageBoxes& boxes, Waiter& waiter, UrlOpener& opener,
                 Clock& clock, QWidget* parent)
    : QWidget(parent), m_dataDir(std::move(dataDir)), m_speech(speech), m_boxes(boxes), m_waiter(waiter),
      m_opener(opener), m_clock(clock), m_phoneticFile(m_dataDir) {
    setObjectName(QStringLiteral("frmMain"));
    // A sizable frame with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The program's icon, set by main, is every window's; only without it is one drawn here.
    if (QGuiApplication::windowIcon().isNull()) {
        setWindowIcon(appIcon());
    }
    setWindowTitle(ProgramName);
    paint(this, PaleBlue);
    resize(px(7608), px(7092));
    buildControls();
}

FrmMain::~FrmMain() {
    // The help and record windows, shown or not, end with the study window.
    delete m_help;
    delete m_history;
}

void FrmMain::buildControls() {
    const QFont option = look::font(SongTi, 12, true);
    const QFont caption = look::font(SongTi, 13.8, true);

    VScroll1 = placed(new QScrollBar(Qt::Vertical, this), QStringLiteral("VScroll1"), 7080, 480, 252, 972);
    VScroll1->setRange(90, 300); // speech speed: slow at the top, fast at the bottom
    VScroll1->setSingleStep(5);
    VScroll1->setPageStep(50);
    VScroll1->setValue(170);
    VScroll1->setTracking(false); // a drag of the thumb reports its value once, at its end
    VScroll1->setFocusPolicy(Qt::StrongFocus);

    OptUers =
        placed(new QRadioButton(QStringLiteral("用户自定"), this), QStringLiteral("OptUers"), 1800, 360, 1332, 372);
    Optsys = placed(new QRadioButton(QStringLiteral("系统引导"), this), QStringLiteral("Optsys"), 360, 360, 1332, 372);
    chkSound = placed(new QCheckBox(QStringLiteral("发音"), this), QStringLiteral("chkSound"), 5760, 360, 852, 372);
    chkHearing = placed(new QCheckBox(QStringLiteral("测验时不显中文"), this), QStringLiteral("chkHearing"), 4200, 360,
                        2172, 372);
    for (QWidget* w : std::initializer_list<QWidget*>{OptUers, Optsys, chkSound, chkHearing}) {
        w->setFont(option);
        paint(w, PaleBlue, Blue);
    }
    // All controls are children of the window, so the two option buttons share its group.
    OptUers->setChecked(true);
    chkSound->setChecked(true);

    Frame2 = placed(new Frame(QStringLiteral("测验方式"), this), QStringLiteral("Frame2"), 3480, 120, 3252, 732);
    Frame1 = placed(new Frame(QStringLiteral("学习模式"), this), QStringLiteral("Frame1"), 240, 120, 3012, 732);
    for (QGroupBox* frame : {Frame2, Frame1}) {
        frame->setFont(option);
        paint(frame, PaleBlue, Red);
    }

    cmdWords = makeButton(this, QStringLiteral("cmdWords"), QStringLiteral("单词浏览"), 6120, 3120);
    TimerWords = new QTimer(this);
    TimerWords->setObjectName(QStringLiteral("TimerWords"));
    TimerWords->setInterval(1200);
    TimerRead = new QTimer(this);
    TimerRead->setObjectName(QStringLiteral("TimerRead"));
    TimerRead->setInterval(1500);
    cmdReadWords = makeButton(this, QStringLiteral("cmdReadWords"), QStringLiteral("后台朗读"), 6120, 3600);
    TimerTest = new QTimer(this);
    TimerTest->setObjectName(QStringLiteral("TimerTest"));
    TimerTest->setInterval(3000);
    cmdHelp = makeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("帮  助"), 6120, 4560);
    cmdTest = makeButton(this, QStringLiteral("cmdTest"), QStringLiteral("测  验"), 6120, 2640);
    cmdLearn = makeButton(this, QStringLiteral("cmdLearn"), QStringLiteral("背单词"), 6120, 2160);
    cmdRead = makeButton(this, QStringLiteral("cmdRead"), QStringLiteral("查读音"), 6120, 4080);
    cmdExit = makeButton(this, QStringLiteral("cmdExit"), QStringLiteral("下次再来"), 6120, 5040);

    txtRead = makeMultiLine(this, QStringLiteral("txtRead"), look::font(SongTi, 16.8), 1080, 3000, 2412, false, false);
    cmbBook = makeCombo(new QComboBox(this), QStringLiteral("cmbBook"), QStringLiteral("请选择准备学习的书"), SongTi,
                        1080, 1080, 5652);
    // The unit list is a few characters wide: a narrow box shows three digits whole.
    cmbUnit = makeCombo(new NarrowComboBox(this), QStringLiteral("cmbUnit"), QStringLiteral("请选择要学习的章节"),
                        HeiTi, 720, 1680, 612);
    txtEng = makeLine(this, QStringLiteral("txtEng"), TimesNewRoman, 1080, 2160, true);
    txtInput = makeLine(this, QStringLiteral("txtInput"), TimesNewRoman, 1080, 3000, false);
    txtChn = makeMultiLine(this, QStringLiteral("txtChn"), look::font(TimesNewRoman, 13.8, true), 1080, 3840, 1572,
                           true, true);
    txtTestEng = makeLine(this, QStringLiteral("txtTestEng"), SongTi, 1080, 2160, true);
    txtTestChn =
        makeMultiLine(this, QStringLiteral("txtTestChn"), look::font(SongTi, 15), 1080, 3840, 1572, true, true);

    Label10 =
        makeLabel(this, QStringLiteral("Label10"),
                  QStringLiteral("温馨提示:1.背单词时,边跟读边记忆单词的拼写，然后不看原词默写输入,正确会听到单词读音,"
                                 "如果错误,回车后会听到\"it's wrong\",并要求重新输入,此时应重复前面过程,直到输入正确;"
                                 "2.测验时,边听读音边尽量回忆它的拼写,实在想不起可输入？查看,并记好了再回车听下一个。"),
                  240, 5640, 7215, 1335);
    Label10->setFont(look::font(SongTi, 12));
    Label10->setWordWrap(true);
    Label10->setToolTip(Label10->text());
    Label5 = makeLabel(this, QStringLiteral("Label5"), QString(), 6960, 900, 132, 50);
    paint(Label5, Blue); // the small blue mark beside the speed bar
    // The two ends of the speed bar, in the option captions' face: each caption whole and clear of
    // the bar, its box ending two pixels left of it (the bar's edge would hide the last strokes).
    Label9 = makeLabel(this, QStringLiteral("Label9"), QStringLiteral("快"), 6840, 1200, 252, 252);
    Label8 = makeLabel(this, QStringLiteral("Label8"), QStringLiteral("慢"), 6840, 600, 252, 252);
    for (QLabel* label : {Label9, Label8}) {
        paint(label, PaleBlue, Blue);
        label->setFont(option);
        const int width = qCeil(QFontMetricsF(option, label).horizontalAdvance(label->text()));
        label->setGeometry(VScroll1->x() - 2 - width, label->y(), width, label->height());
    }
    Label6 = makeLabel(this, QStringLiteral("Label6"), QStringLiteral("声速"), 6900, 120, 612, 252);
    paint(Label6, PaleBlue, Red);
    lblUnit = makeLabel(this, QStringLiteral("lblUnit"), QStringLiteral("单元"), 1440, 1680, 1332, 372);
    lbl8 = makeLabel(this, QStringLiteral("lbl8"), QStringLiteral("第"), 2880, 2688, 252, 372);
    lbl9 = makeLabel(this, QStringLiteral("lbl9"), QStringLiteral("个词"), 3456, 2688, 612, 372);
    lbl5 = makeLabel(this, QStringLiteral("lbl5"), QStringLiteral("1"), 3240, 2688, 372, 372);
    lblWordCount = makeLabel(this, QStringLiteral("lblWordCount"), QString(), 2880, 1680, 4572, 372);
    // The words due today, right of the test position's row, which it never reaches.
    lblDue = makeLabel(this, QStringLiteral("lblDue"), QString(), 4260, 2688, 1632, 372);
    lblDue->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblDue->setFont(look::font(SongTi, 12));
    paint(lblDue, PaleBlue, Blue);
    lblDue->hide();
    // The lookup's phonetic, in the word box's place (hidden in the lookup).
    lblPhonetic = makeLabel(this, QStringLiteral("lblPhonetic"), QString(), 1080, 2220, 4812, 432);
    lblPhonetic->setFont(look::phoneticFont(15));
    paint(lblPhonetic, PaleBlue, Blue);
    lblPhonetic->hide();
    lblNum = makeLabel(this, QStringLiteral("lblNum"), HardSectionName, 840, 1680, 492, 252);
    lblNum->setWordWrap(true);
    paint(lblNum, PaleBlue, Blue);
    Label7 = makeLabel(this, QStringLiteral("Label7"), QStringLiteral("书 名:"), 120, 1080, 972, 372);
    Label4 = makeLabel(this, QStringLiteral("Label4"), QStringLiteral("第"), 360, 1680, 252, 372);
    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("单 词:"), 120, 2280, 972, 372);
    Label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("输 入:"), 120, 3120, 972, 372);
    Label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("中 文:"), 120, 3960, 972, 372);
    for (QLabel* label : {Label6, lblUnit, lbl8, lbl9, lbl5, lblWordCount, Label7, Label4, Label1, Label2, Label3}) {
        label->setFont(caption);
    }
    lblNum->setFont(look::font(SongTi, 10.8, true));

    chkSound->hide();
    txtTestEng->hide();
    txtTestChn->hide();

    // The controls in the layout's order: an earlier control lies above a later one where they
    // share a place, and labels lie beneath every other kind of control.
    const QList<QWidget*> layoutOrder{
        VScroll1,   OptUers,      Optsys,  chkSound, chkHearing, Frame2,  Frame1,  cmdWords, cmdReadWords, cmdHelp,
        cmdTest,    cmdLearn,     cmdRead, cmdExit,  txtRead,    cmbBook, cmbUnit, txtEng,   txtInput,     txtChn,
        txtTestEng, txtTestChn,   Label10, Label5,   Label9,     Label8,  Label6,  lblUnit,  lbl8,         lbl9,
        lbl5,       lblWordCount, lblNum,  Label7,   Label4,     Label1,  Label2,  Label3};
    for (bool labels : {true, false}) {
        for (auto it = layoutOrder.crbegin(); it != layoutOrder.crend(); ++it) {
            if ((qobject_cast<QLabel*>(*it) != nullptr) == labels) {
                (*it)->raise();
            }
        }
    }

    // Tab indices 0 ... 37; labels and frames hold a place but never take the focus.
    m_tabOrder = {txtTestChn,   txtTestEng, txtChn,  txtInput, txtEng,  cmbUnit,      cmbBook,  Label3,
                  Label2,       Label1,     txtRead, Label4,   cmdExit, cmdRead,      cmdLearn, cmdTest,
                  cmdHelp,      Optsys,     OptUers, Label7,   lblNum,  lblWordCount, chkSound, chkHearing,
                  cmdReadWords, lbl5,       lbl9,    lbl8,     lblUnit, cmdWords,     Frame1,   Frame2,
                  VScroll1,     Label6,     Label8,  Label9,   Label5,  Label10};
    applyTabOrder();

    // The learner's own actions come through these connections (and through the keys, the
    // window's resize and the help window); a handling the program runs itself belongs to the
    // action that runs it. The ticks and the input box's change handling are no actions.
    const auto as = [this](Action kind, void (FrmMain::*handler)()) {
        return [this, kind, handler] { runAction(kind, [this, handler] { (this->*handler)(); }); };
    };
    const auto asWith = [this](Action kind, void (FrmMain::*handler)(int)) {
        return
            [this, kind, handler](int value) { runAction(kind, [this, handler, value] { (this->*handler)(value); }); };
    };
    connect(cmdLearn, &QPushButton::clicked, this, as(Action::Other, &FrmMain::onCmdLearnClicked));
    connect(cmdTest, &QPushButton::clicked, this, as(Action::Other, &FrmMain::onCmdTestClicked));
    connect(cmdExit, &QPushButton::clicked, this, as(Action::Other, &FrmMain::onCmdExitClicked));
    connect(cmdHelp, &QPushButton::clicked, this, as(Action::Other, &FrmMain::onCmdHelpClicked));
    connect(VScroll1, &QScrollBar::valueChanged, this, asWith(Action::Other, &FrmMain::onVScroll1Changed));
    // A check box's Click handling runs when its value changes, by the learner or in code.
    connect(chkHearing, &QCheckBox::toggled, this, as(Action::Other, &FrmMain::onChkHearingClicked));
    connect(chkSound, &QCheckBox::toggled, this, as(Action::Other, &FrmMain::onChkSoundClicked));
    // textChanged comes at once, inside setText, and only when the text really changes.
    connect(txtInput, &QLineEdit::textChanged, this, &FrmMain::onTxtInputChanged);
    txtInput->installEventFilter(this);
    connect(TimerTest, &QTimer::timeout, this, &FrmMain::onTimerTestTimeout);

    // A list's Click handling runs when the learner chooses an entry, also the one already
    // shown; setting the shown text in code runs nothing, nor does typing into the text part.
    connect(cmbBook, &QComboBox::activated, this, asWith(Action::Choice, &FrmMain::onCmbBookActivated));
    connect(cmbUnit, &QComboBox::activated, this, asWith(Action::Choice, &FrmMain::onCmbUnitActivated));
    for (QComboBox* box : {cmbBook, cmbUnit}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    // An option's Click handling runs only when it becomes selected, by the learner or in code.
    connect(OptUers, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected) {
            runAction(Action::Plan, [this] { onOptUersClicked(); });
        }
    });
    connect(Optsys, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected) {
            runAction(Action::Plan, [this] { onOptsysClicked(); });
        }
    });
    connect(cmdWords, &QPushButton::clicked, this, as(Action::Other, &FrmMain::onCmdWordsClicked));
    connect(cmdReadWords, &QPushButton::clicked, this, as(Action::Other, &FrmMain::onCmdReadWordsClicked));
    connect(cmdRead, &QPushButton::clicked, this, as(Action::Other, &FrmMain::onCmdReadClicked));
    connect(TimerWords, &QTimer::timeout, this, &FrmMain::onTimerWordsTimeout);
    connect(TimerRead, &QTimer::timeout, this, &FrmMain::onTimerReadTimeout);
    txtRead->installEventFilter(this);

    // The record window's key works wherever the focus is in this window. F2 types no character,
    // so no input box, list or input method takes it, and no control of the window uses it.
    mnuHistory = new QAction(QStringLiteral("学习记录…"), this);
    mnuHistory->setObjectName(QStringLiteral("mnuHistory"));
    mnuHistory->setShortcut(QKeySequence(Qt::Key_F2));
    mnuHistory->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuHistory);
    connect(mnuHistory, &QAction::triggered, this, &FrmMain::onMnuHistoryClicked);
    // F3 and Ctrl+K, like F2, type nothing and no control uses them.
    mnuReview = new QAction(QStringLiteral("今日复习"), this);
    mnuReview->setObjectName(QStringLiteral("mnuReview"));
    mnuReview->setShortcut(QKeySequence(Qt::Key_F3));
    mnuReview->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuReview);
    connect(mnuReview, &QAction::triggered, this, &FrmMain::onMnuReviewClicked);
    mnuKnown = new QAction(QStringLiteral("标为熟词"), this);
    mnuKnown->setObjectName(QStringLiteral("mnuKnown"));
    mnuKnown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    mnuKnown->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuKnown);
    connect(mnuKnown, &QAction::triggered, this, &FrmMain::onMnuKnownClicked);
}

void FrmMain::applyTabOrder() {
    QWidget* previous = nullptr;
    for (QWidget* w : std::as_const(m_tabOrder)) {
        if ((w->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        if (previous != nullptr) {
            setTabOrder(previous, w);
        }
        previous = w;
    }
}

void FrmMain::setTabIndex(QWidget* control, int index) {
    m_tabOrder.removeOne(control);
    m_tabOrder.insert(qBound(0, index, static_cast<int>(m_tabOrder.size())), control);
    applyTabOrder();
}

void FrmMain::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// ---------------------------------------------------------------------------------------------
// Start-up

void FrmMain::startUp() {
    // The start-up is a choice like the learner's: it chooses the saved book, unit and plan.
    runAction(Action::Choice, [this] { showAndRestore(); });
}

void FrmMain::showAndRestore() {
    // 1. The window is seen at once, before anything is loaded.
    if (!m_s.loadedOnce) {
        centreOnScreen();
    }
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // 2. The first load of a run registers the engine and marks the data folder as used.
    if (!m_s.loadedOnce) {
        m_speech.Register(RegisterText, RegisterText);
        if (readShar(FirstRun) == 0) {
            writeShar(FirstRun, 1);
        }
    }

    // 3., 4. The book list and the caption.
    cmbBook->clear();
    QStringList titles;
    if (const Result<BookList> books = ReadBookList(m_dataDir); books.ok()) {
        titles = books->titles;
        m_s.title = books->title;
    } else {
        reportError(books.error());
    }
    cmbBook->addItems(titles);
    setWindowTitle(ProgramName + ProgramVersion + QLatin1Char('_') + m_s.title + QStringLiteral("版"));
    // What the review knows of the words answered, before a unit is loaded: known words are left
    // out of it.
    readMemories();

    // 5. The saved choices. A book number outside the list falls back to book 1, a unit
    // outside the book (and its difficult-word section) to unit 1.
    m_s.bookNo = readShar(BookNo);
    const int storedUnit = readShar(UnitNo);
    m_s.planMode = readShar(PlanMode);
    m_s.hideChn = readShar(HideChn);
    const int bookDone = readShar(BookDone);
    if (m_s.bookNo < 1 || m_s.bookNo > titles.size()) {
        m_s.bookNo = 1;
    }
    const int units = readShar(UnitCount(m_s.bookNo));
    m_s.unitNo = storedUnit < 1 || storedUnit > units + 1 ? 1 : UnitFromStored(storedUnit, units);

    // 6. Ticking the box runs its Click handling, which writes HideChn again.
    chkHearing->setChecked(m_s.hideChn != 0);

    // 7. Only the shown text; the book's Click handling does not run.
    if (m_s.bookNo <= titles.size()) {
        const QSignalBlocker blocker(cmbBook);
        cmbBook->setCurrentIndex(m_s.bookNo - 1);
        cmbBook->setEditText(titles.at(m_s.bookNo - 1));
    }

    // 8. - 10.
    LoadBookUnits();
    LoadUnitWords();
    onCmdLearnClicked();

    // 11. The guided plan switches to the scheduled unit: the schedule is read here and once more
    // by the guided option's handling, which runs as the option becomes selected. Selecting the
    // own-choice option, already selected, runs nothing.
    if (m_s.planMode == 1) {
        // A schedule that cannot be read is told once, though the guided handling reads it again.
        m_s.unitNo = UpdateSchedule(ScheduleMove::Stay);
        Optsys->setChecked(true);
    } else {
        OptUers->setChecked(true);
    }

    // 12.
    if (bookDone == 1) {
        setText(txtTestChn, QStringLiteral("恭喜您!你已经完成本书单词的学习!开始下一本书吧!"));
    }

    // 13.
    m_s.loadedOnce = true;
}

void FrmMain::LoadBookUnits() {
    m_s.unitCount = readShar(UnitCount(m_s.bookNo));

    cmbUnit->clear();
    QStringList items;
    for (int unit = 1; unit <= m_s.unitCount; ++unit) {
        items.append(QString::number(unit));
    }
    items.append(HardSectionName);
    cmbUnit->addItems(items);

    showUnitInList();
    if (m_s.unitNo != HardSectionUnit) {
        return;
    }
    // A book that cannot be read is reported and reads as empty text, which is no empty section.
    if (HardSectionEmpty(readBookText())) {
        inform(QStringLiteral("本书的“难点”部分没有您测试不过关的单词!\n\n请选择其它章节学习."));
    }
}

void FrmMain::LoadUnitWords() {
    // Only the unit's own bytes are decoded, not the whole book.
    QList<WordEntry> entries;
    if (Result<QList<WordEntry>> read = ReadUnitEntries(bookPath(), m_s.unitNo); read.ok()) {
        entries = std::move(read).value();
    } else {
        reportError(read.error());
    }
    m_words = withoutKnownWords(StudyWords(std::move(entries)));
    lookUpPhonetics(m_words);
    m_s.wordCount = static_cast<int>(m_words.size());
    m_learn.start(m_words.size());
    setText(txtEng, WordAt(m_words, 0).eng);
    showWordCount();
}

void FrmMain::lookUpPhonetics(const UnitWords& words) {
    m_phonetics.clear();
    QStringList english;
    for (const WordEntry& w : words) {
        english.append(w.eng);
    }
    const Result<QStringList> found = m_phoneticFile.phonetics(english);
    if (!found.ok()) {
        reportError(found.error()); // the words are studied without their phonetics
        return;
    }
    for (qsizetype i = 0; i < english.size() && i < found->size(); ++i) {
        if (!found->at(i).isEmpty()) {
            m_phonetics.insert(english.at(i), found->at(i));
        }
    }
}

void FrmMain::showMeaning(QPlainTextEdit* box, const WordEntry& word) {
    const QString phonetic = m_phonetics.value(word.eng);
    if (phonetic.isEmpty()) {
        setText(box, word.chn);
        return;
    }
    setText(box, phonetic + QLatin1Char('\n') + word.chn);
    QTextCursor line(box->document()->firstBlock());
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat face;
    face.setFontFamilies({look::PhoneticFace});
    face.setFontWeight(QFont::Normal);
    line.mergeCharFormat(face);
}

void FrmMain::showWordCount() {
    lblWordCount->setText(QStringLiteral("本书共 %1 单元,本单元共 %2 个词").arg(m_s.unitCount).arg(m_s.wordCount));
}

void FrmMain::showTestPosition(int position) {
    lbl5->setText(QString::number(position));
    lbl9->move(px(position > 9 ? 3600 : 3450), lbl9->y());
}

// ---------------------------------------------------------------------------------------------
// Input handling: each branches on the study mode

void FrmMain::onTxtInputChanged() {
    switch (m_s.studyMode) {
    case StudyMode::Learn:
        learnInputChanged();
        break;
    case StudyMode::Test:
        testInputChanged();
        break;
    case StudyMode::Browse:
        break;
    }
}

void FrmMain::onTxtInputKeyPress(int code) {
    if (m_s.studyMode == StudyMode::Learn) {
        learnInputKeyPress(code);
    } else {
        testInputKeyPress(code);
    }
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && (watched == cmbBook || watched == cmbUnit)) {
        // The wheel passing over a closed list chooses nothing: a book change by accident would
        // throw the guided plan's schedule away.
        return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == cmbBook->lineEdit() || watched == cmbUnit->lineEdit())) {
        // Enter in a list's text part would choose the entry of that text: typing chooses nothing.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
    }
    if (watched == txtInput || watched == txtRead) {
        // The key handlings see every character before the box takes it and never swallow it.
        const auto handle = [this, watched](int code) {
            runAction(Action::Other, [this, watched, code] {
                if (watched == txtInput) {
                    onTxtInputKeyPress(code);
                } else {
                    onTxtReadKeyPress(code);
                }
            });
        };
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                handle(EnterCode);
            } else if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
                for (const QChar c : key->text()) {
                    handle(c.unicode());
                }
            }
        } else if (event->type() == QEvent::InputMethod) {
            // Text composed by an input method counts as typed, character by character.
            const auto* input = static_cast<QInputMethodEvent*>(event);
            for (const QChar c : input->commitString()) {
                handle(c.unicode());
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Small handlers

void FrmMain::onCmdExitClicked() {
    // Every choice was written when it was made: nothing to save.
    close();
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // A tick waiting for the engine returns at once, so the event loop can end: nothing more is
    // spoken once the window is gone.
    m_ticks.abandonAll();
    TimerTest->stop();
    TimerWords->stop();
    TimerRead->stop();
    recordActivityEnd();
    event->accept();
    QCoreApplication::quit(); // the help window, shown or not, goes with the study window
}

bool FrmMain::onEndRequested() {
    if (QApplication::activeModalWidget() == nullptr) {
        close();
        return true;
    }
    // A question is open: it is not answered for the learner, and what it would lead to is not
    // done. Every choice made before it is written already; the time spent is recorded here.
    recordActivityEnd();
    return false;
}

void FrmMain::recordActivityEnd() {
    // The activity under way ends with the program.
    if (const std::optional<HistoryEvent> ended = m_activities.end(m_clock.Now())) {
        record(*ended);
    }
}

void FrmMain::onCmdHelpClicked() {
    // Browsing goes on beside the help window; a test's repetition stops.
    m_ticks.abandon(TickGuard::Timer::Test);
    TimerTest->stop();
    // The first showing loads the help window; a hidden one is shown again as it is.
    if (m_help.isNull() || m_help->unloaded()) {
        m_help = new FrmHelp(m_dataDir, *this, m_opener);
    }
    m_help->showWindow();
}

void FrmMain::contextMenuEvent(QContextMenuEvent* event) {
    // Captions and frames are painted in the window's own colour and take no input: to the
    // learner they are the background. The other controls keep their own menus, or none.
    const QWidget* under = childAt(event->pos());
    if (under != nullptr && qobject_cast<const QLabel*>(under) == nullptr &&
        qobject_cast<const QGroupBox*>(under) == nullptr) {
        event->ignore();
        return;
    }
    if (mnuContext == nullptr) {
        mnuContext = new QMenu(this);
        mnuContext->setObjectName(QStringLiteral("mnuContext"));
        mnuContext->addAction(mnuReview);
        mnuContext->addAction(mnuKnown);
        mnuContext->addSeparator();
        mnuContext->addAction(mnuHistory);
    }
    // Shown without waiting for the choice: the window goes on meanwhile.
    mnuContext->popup(event->globalPos());
    event->accept();
}

void FrmMain::onMnuHistoryClicked() {
    // Beside this window, not blocking it; whatever activity runs goes on.
    if (m_history.isNull()) {
        m_history = new FrmHistory(m_dataDir, *this, [this] { return m_clock.Now().date(); });
    }
    m_history->showWindow(this);
}

QList<BookNow> FrmMain::BooksNow() {
    return ReadBooksNow(m_dataDir).valueOr({});
}

void FrmMain::EnableHelpButton() {
    cmdHelp->setEnabled(true);
}

void FrmMain::EnterLearnMode() {
    runAction(Action::Other, [this] { onCmdLearnClicked(); });
}

void FrmMain::ReportHelpError(const DataError& error) {
    runAction(Action::Other, [this, &error] { reportError(error); });
}

void FrmMain::onVScroll1Changed(int value) {
    m_speech.Speed(value);
}

void FrmMain::onChkHearingClicked() {
    writeShar(HideChn, chkHearingTicked() ? 1 : 0);
    focusInput();
}

void FrmMain::onChkSoundClicked() {
    writeShar(SoundOn, chkSound->isChecked() ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Helpers

qint16 FrmMain::readShar(int record, qint16 fallback) {
    const Result<qint16> value = ReadShar(m_dataDir, record);
    if (!value.ok()) {
        reportError(value.error());
        return fallback;
    }
    return value.value();
}

void FrmMain::writeShar(int record, int value) {
    // Every value the window writes (a book, a unit, a plan, a flag) fits the 16-bit record.
    if (const Status written = WriteShar(m_dataDir, record, static_cast<qint16>(value)); !written.ok()) {
        reportError(written.error());
    }
}

QString FrmMain::bookPath() const {
    return QDir(m_dataDir).filePath(WordBookFileName(m_s.bookNo));
}

QString FrmMain::readBookText() {
    Result<QString> text = ReadBookText(bookPath());
    if (!text.ok()) {
        reportError(text.error());
        return {};
    }
    return std::move(text).value();
}

void FrmMain::runAction(Action kind, const std::function<void()>& handle) {
    if (m_actionDepth > 0) {
        handle(); // run by the action in course
        return;
    }
    m_toldInAction.clear();
    m_action = kind;
    if (kind == Action::Choice) {
        m_toldAtChoice.clear();
    }
    const QPointer<FrmMain> alive(this);
    m_actionDepth = 1;
    handle();
    if (alive) {
        m_actionDepth = 0;
        m_toldInAction.clear();
    }
}

void FrmMain::reportError(const DataError& error) {
    tellOnce(error.text());
}

void FrmMain::tellOnce(const QString& text) {
    // One action often meets the same failure several times (a book choice loads the unit two to
    // four times): it is told once. One told during a choice stays told until the next choice of
    // book or unit, so the learn-mode entries that load the same book again do not repeat it.
    // Another failure is told at once.
    if (m_toldInAction.contains(text) || m_toldAtChoice.contains(text)) {
        return;
    }
    if (m_actionDepth > 0) {
        m_toldInAction.insert(text);
        if (m_action != Action::Other) {
            m_toldAtChoice.insert(text);
        }
    }
    m_boxes.Inform(this, SystemTitle, text);
}

void FrmMain::inform(const QString& text) {
    m_boxes.Inform(this, SystemTitle, text);
}

void FrmMain::setText(QLineEdit* box, const QString& text) {
    if (box->text() != text) {
        box->setText(text);
    }
}

void FrmMain::setText(QPlainTextEdit* box, const QString& text) {
    if (box->toPlainText() != text) {
        box->setPlainText(text);
    }
}

void FrmMain::setShownText(QComboBox* box, const QString& text) {
    const QSignalBlocker blocker(box); // setting the shown text runs no handling
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        box->setCurrentIndex(index);
    }
    box->setEditText(text);
}

void FrmMain::focusInput() {
    // Focus is never moved to a hidden control.
    if (txtInput->isVisibleTo(this)) {
        txtInput->setFocus();
    }
}

bool FrmMain::chkHearingTicked() const {
    return chkHearing->isChecked();
}

void FrmMain::enableActivityButtons(QPushButton* entered) {
    for (QPushButton* button : {cmdLearn, cmdTest, cmdWords, cmdReadWords, cmdRead}) {
        if (button != entered) {
            button->setEnabled(true);
        }
    }
    entered->setEnabled(false);
    if (entered == cmdLearn) {
        cmdHelp->setEnabled(true);
    }
}

StudyPlace FrmMain::studyPlace() const {
    StudyPlace place;
    place.bookNo = qMax<int>(m_s.bookNo, 1);
    place.bookName = cmbBook->itemText(m_s.bookNo - 1); // the list's title, not what was typed over it
    // 0 after a used-up schedule: the unit loaded then is unit 1.
    place.unit = m_s.unitNo == HardSectionUnit ? HardSectionUnit : qMax(m_s.unitNo, 1);
    place.plan = Optsys->isChecked() ? StudyPlan::Guided : StudyPlan::OwnChoice;
    return place;
}

void FrmMain::enterActivity(Activity activity) {
    if (const std::optional<HistoryEvent> ended = m_activities.enter(activity, studyPlace(), m_clock.Now())) {
        record(*ended);
    }
}

void FrmMain::record(const HistoryEvent& event) {
    const Status written = AppendHistoryEvent(m_dataDir, event);
    if (written.ok() || m_recordRefused) {
        return;
    }
    // Told once a run: a full disk would refuse every event after this one too.
    m_recordRefused = true;
    inform(QStringLiteral("学习记录无法保存：%1\n学习照常进行，本次运行不再提示。").arg(written.error().text()));
}

bool FrmMain::waitForSpeech(const TickGuard::Pass& tick, int ms) {
    WaitWhileSpeaking(m_speech, m_waiter, ms, [&tick] { return !tick; });
    return tick.running(); // `this` may be gone here: only the pass is looked at
}

} // namespace xinghe
