#include "speech/EspeakEngine.h"

#include <QByteArray>
#include <QtGlobal>

#include <espeak-ng/speak_lib.h>
#include <pcaudiolib/audio.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>

namespace xinghe {

namespace {

// espeak-ng 1.51 hangs in the second espeak_Terminate when it is started again after a
// Terminate, and a second Initialize without one loses the voice: it is started once per
// process and terminated when the process ends.
struct EspeakProcess {
    bool started = false;
    bool playback = false;
    int sampleRate = -1; // -1: espeak-ng could not start
    bool noDeviceTold = false;

    EspeakProcess() = default;
    EspeakProcess(const EspeakProcess&) = delete;
    EspeakProcess& operator=(const EspeakProcess&) = delete;
    ~EspeakProcess() {
        if (sampleRate > 0) {
            espeak_Terminate();
        }
    }
};

EspeakProcess& espeakProcess() {
    static EspeakProcess process;
    return process;
}

// Rendering is synchronous: espeak_Synth calls this before it returns, on the caller's thread.
// The user data of every event is the sample buffer of the engine that asked.
int collectSamples(short* wav, int count, espeak_EVENT* events) {
    auto* samples = events ? static_cast<std::vector<short>*>(events->user_data) : nullptr;
    if (samples && wav && count > 0) {
        samples->insert(samples->end(), wav, wav + count);
    }
    return 0;
}

bool startEspeak(bool playback) {
    EspeakProcess& process = espeakProcess();
    if (process.started) {
        return process.sampleRate > 0;
    }
    process.started = true;
    process.playback = playback;
    // DONT_EXIT: without its data files espeak-ng would otherwise end the whole program.
    process.sampleRate = espeak_Initialize(playback ? AUDIO_OUTPUT_PLAYBACK : AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                           espeakINITIALIZE_DONT_EXIT);
    if (process.sampleRate <= 0) {
        qWarning("speech: espeak-ng could not start; nothing will be spoken");
        return false;
    }
    espeak_SetSynthCallback(collectSamples);
    // Selected by language: espeak_SetVoiceByName("en-gb") reports "not found" and keeps the old voice.
    espeak_VOICE voice{};
    voice.languages = "en-us";
    espeak_SetVoiceByProperties(&voice);
    return true;
}

// ALSA prints about nine lines of errors when it finds no card. libasound is already loaded
// (pcaudiolib links it), so its error handler is reached through the dynamic linker instead of
// linking libasound for this one call.
extern "C" {
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
static void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

class QuietAlsa {
  public:
    QuietAlsa() : m_set(reinterpret_cast<AlsaSetErrorHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))) {
        if (m_set) {
            m_set(ignoreAlsaError);
        }
    }
    ~QuietAlsa() {
        if (m_set) {
            m_set(nullptr); // back to ALSA's own handler
        }
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    AlsaSetErrorHandler m_set;
};

qint64 monotonicMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

EspeakEngine::EspeakEngine(Output output, Clock clock)
    : m_output(output), m_clock(clock ? std::move(clock) : Clock(monotonicMilliseconds)) {}

EspeakEngine::~EspeakEngine() {
    if (m_state == State::Playing) {
        espeak_Cancel();
    }
}

bool EspeakEngine::soundDeviceFound() {
    // The same output pcaudiolib gives espeak-ng: PulseAudio first, then ALSA.
    QuietAlsa quiet;
    audio_object* device = create_audio_device_object(nullptr, "xinghe", "probe");
    if (!device) {
        return false;
    }
    const bool opened = audio_object_open(device, AUDIO_OBJECT_FORMAT_S16LE, 22050, 1) == 0;
    if (opened) {
        audio_object_close(device);
    }
    audio_object_destroy(device);
    return opened;
}

// Deferred to the first request: the window is shown before Register, and a start costs tens
// of milliseconds.
void EspeakEngine::start() {
    if (m_state != State::NotStarted) {
        return;
    }
    EspeakProcess& process = espeakProcess();
    bool playback = false;
    if (m_output == Output::Automatic) {
        playback = soundDeviceFound();
        if (!playback && !process.noDeviceTold) {
            process.noDeviceTold = true;
            qWarning("speech: no sound device found; words are not heard");
        }
    }
    if (!startEspeak(playback)) {
        m_state = State::Mute;
        return;
    }
    m_sampleRate = process.sampleRate;
    m_state = process.playback ? State::Playing : State::Rendering;
}

void EspeakEngine::Register(const QString&, const QString&) {
    start();
}

void EspeakEngine::Speak(const QString& text) {
    start();
    if (m_state == State::Mute) {
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // The speed is set before each text: espeak-ng's parameters belong to the whole process.
    if (m_state == State::Playing) {
        espeak_Cancel(); // a Synth while speaking would wait behind the running speech
        espeak_SetParameter(espeakRATE, m_wordsPerMinute, 0);
        espeak_Synth(utf8.constData(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        return;
    }
    const qint64 now = m_clock();
    m_samples.clear();
    espeak_SetParameter(espeakRATE, m_wordsPerMinute, 0);
    espeak_Synth(utf8.constData(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &m_samples);
    const auto samples = static_cast<qint64>(m_samples.size());
    m_silentUntil = now + (samples * 1000 + m_sampleRate - 1) / m_sampleRate;
}

void EspeakEngine::Speed(int wordsPerMinute) {
    m_wordsPerMinute = std::clamp(wordsPerMinute, espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

bool EspeakEngine::IsSpeaking() {
    switch (m_state) {
    case State::Playing:
        return espeak_IsPlaying() != 0;
    case State::Rendering:
        return m_clock() < m_silentUntil;
    case State::NotStarted:
    case State::Mute:
        break;
    }
    return false;
}

} // namespace xinghe
