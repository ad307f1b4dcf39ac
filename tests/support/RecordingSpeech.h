#pragma once

#include "speech/SpeechEngine.h"

#include <QStringList>

namespace xinghe::test {

/** A speech engine that records every request, as "register", "speed N" and the spoken text. */
class RecordingSpeech final : public SpeechEngine {
  public:
    void Register(const QString& site, const QString& app) override;
    void Speak(const QString& text) override;
    void Speed(int wordsPerMinute) override;
    bool IsSpeaking() override { return false; }

    QStringList requests; // every request in order
    QStringList spoken;   // the texts of Speak only
    void clear();
};

} // namespace xinghe::test
