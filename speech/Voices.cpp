#include "speech/Voices.h"

#include "speech/EspeakEngine.h"
#include "speech/FliteEngine.h"

namespace xinghe {

QStringList VoiceNames() {
    return {QStringLiteral("rms"), QStringLiteral("awb"), QStringLiteral("slt"), QStringLiteral("kal16"),
            QStringLiteral("espeak")};
}

// A speech recognizer given CET-4 words understood flite's voices far better than espeak-ng
// (scripts/measure-voice); rms is the default.
QString DefaultVoiceName() {
    return QStringLiteral("rms");
}

std::unique_ptr<VoiceEngine> MakeVoiceEngine(const QString& name, VoiceEngine::Output output,
                                             VoiceEngine::Clock clock) {
    using Voice = FliteEngine::Voice;
    if (name == QStringLiteral("espeak")) {
        return std::make_unique<EspeakEngine>(output, std::move(clock));
    }
    const QStringList names = VoiceNames();
    const Voice voices[] = {Voice::Rms, Voice::Awb, Voice::Slt, Voice::Kal16};
    for (int i = 0; i < 4; ++i) {
        if (name == names.at(i)) {
            return std::make_unique<FliteEngine>(voices[i], output, std::move(clock));
        }
    }
    return nullptr;
}

} // namespace xinghe
