#include "speech/EspeakEngine.h"

#include <QTest>

#include <cmath>

using namespace xinghe;

namespace {

struct Loudness {
    int peak = 0;
    double rms = 0;
};

Loudness loudness(const std::vector<short>& samples) {
    Loudness result;
    double sum = 0;
    for (const short s : samples) {
        result.peak = std::max(result.peak, std::abs(int{s}));
        sum += static_cast<double>(s) * s;
    }
    result.rms = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return result;
}

qint64 durationMs(const EspeakEngine& engine) {
    return static_cast<qint64>(engine.lastSamples().size()) * 1000 / engine.sampleRate();
}

} // namespace

class EspeakEngineTest : public QObject {
    Q_OBJECT

  private slots:
    void speak_rendersAudibleEnglish_data();
    void speak_rendersAudibleEnglish();
    void speed_fasterSpeechIsShorter();
    void isSpeaking_lastsAsLongAsTheAudio();
    void speak_cutsOffRunningSpeech();
    void automatic_withoutDevice_rendersSilentlyAndTellsOnce();
};

void EspeakEngineTest::speak_rendersAudibleEnglish_data() {
    QTest::addColumn<QString>("text");
    QTest::addRow("word") << QStringLiteral("apple");
    QTest::addRow("apostrophe") << QStringLiteral("it's wrong");
    QTest::addRow("exclamation") << QStringLiteral("OK!");
    QTest::addRow("chinese") << QStringLiteral("苹果");
    QTest::addRow("tab_and_line_break") << QStringLiteral("good\tmorning\nteacher");
}

void EspeakEngineTest::speak_rendersAudibleEnglish() {
    QFETCH(QString, text);
    EspeakEngine engine(EspeakEngine::Output::Silent);
    engine.Register(QStringLiteral("        "), QStringLiteral("        "));
    engine.Speak(text);

    QVERIFY(!engine.playsSound());
    QCOMPARE(engine.sampleRate(), 22050);
    const Loudness level = loudness(engine.lastSamples());
    QVERIFY2(level.peak > 4000, qPrintable(QStringLiteral("peak %1").arg(level.peak)));
    QVERIFY2(level.rms > 500, qPrintable(QStringLiteral("rms %1").arg(level.rms)));
    QVERIFY2(durationMs(engine) > 150 && durationMs(engine) < 3000,
             qPrintable(QStringLiteral("%1 ms").arg(durationMs(engine))));
}

// Speed comes before the first Speak here, so it must hold across the engine's late start.
void EspeakEngineTest::speed_fasterSpeechIsShorter() {
    EspeakEngine engine(EspeakEngine::Output::Silent);
    engine.Speed(90);
    engine.Speak(QStringLiteral("apple"));
    const qint64 slow = durationMs(engine);
    engine.Speed(170);
    engine.Speak(QStringLiteral("apple"));
    const qint64 normal = durationMs(engine);
    engine.Speed(300);
    engine.Speak(QStringLiteral("apple"));
    const qint64 fast = durationMs(engine);

    QVERIFY2(fast < normal && normal < slow, qPrintable(QStringLiteral("%1 %2 %3").arg(slow).arg(normal).arg(fast)));
    QVERIFY2(fast * 2 < slow, qPrintable(QStringLiteral("%1 %2").arg(slow).arg(fast)));
}

void EspeakEngineTest::isSpeaking_lastsAsLongAsTheAudio() {
    qint64 now = 5000;
    EspeakEngine engine(EspeakEngine::Output::Silent, [&now] { return now; });
    QVERIFY(!engine.IsSpeaking());

    engine.Speak(QStringLiteral("apple"));
    const qint64 length = durationMs(engine);
    QVERIFY(length > 0);
    QVERIFY(engine.IsSpeaking());
    now += length - 1;
    QVERIFY(engine.IsSpeaking());
    now += 2;
    QVERIFY(!engine.IsSpeaking());
}

void EspeakEngineTest::speak_cutsOffRunningSpeech() {
    qint64 now = 0;
    EspeakEngine engine(EspeakEngine::Output::Silent, [&now] { return now; });
    engine.Speak(QStringLiteral("apple"));
    const qint64 appleMs = durationMs(engine);

    engine.Speak(QStringLiteral("The quick brown fox jumps over the lazy dog."));
    QVERIFY(durationMs(engine) > 1000);
    now += 100;
    engine.Speak(QStringLiteral("apple"));

    // Only the newest text is heard, from the moment it was asked for. (espeak-ng carries a
    // sample or so of state from one text to the next, so the lengths are compared loosely.)
    const qint64 length = durationMs(engine);
    QVERIFY2(std::abs(length - appleMs) <= 5, qPrintable(QStringLiteral("%1 %2").arg(length).arg(appleMs)));
    QVERIFY(loudness(engine.lastSamples()).peak > 4000);
    now += length - 1;
    QVERIFY(engine.IsSpeaking());
    now += 2;
    QVERIFY(!engine.IsSpeaking());
}

void EspeakEngineTest::automatic_withoutDevice_rendersSilentlyAndTellsOnce() {
    if (EspeakEngine::soundDeviceFound()) {
        QSKIP("this machine has a sound device");
    }
    const QString notice = QStringLiteral("speech: no sound device found; words are not heard");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(notice));
    QTest::failOnWarning(QRegularExpression(QRegularExpression::escape(notice)));

    qint64 now = 0;
    for (int run = 0; run < 2; ++run) {
        EspeakEngine engine(EspeakEngine::Output::Automatic, [&now] { return now; });
        engine.Register(QStringLiteral("        "), QStringLiteral("        "));
        engine.Speak(QStringLiteral("apple"));
        QVERIFY(!engine.playsSound());
        QVERIFY(loudness(engine.lastSamples()).peak > 4000);
        QVERIFY(engine.IsSpeaking());
        now += durationMs(engine) + 1;
        QVERIFY(!engine.IsSpeaking());
    }
}

QTEST_GUILESS_MAIN(EspeakEngineTest)
#include "EspeakEngineTest.moc"
