#pragma once
// A message stand-in for tests: records every message and answers from a queue.
#include "Messages.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>

namespace kestrow {

struct ShownMessage {
    MsgType type;
    QString text;
    MsgButtons buttons;
};

class ScriptedMessages : public Messages {
public:
    ScriptedMessages();   // installs itself
    ~ScriptedMessages() override;  // restores the silent default

    // Answers for the next questions (OK/Yes = true). When the queue is empty questions get `byDefault`.
    void answer(bool yes) { answers_.push_back(yes); }
    void answerInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }
    bool byDefault = true;
    // Runs while a question is open, before it is answered (for instance another program changing a file).
    std::function<void(const QString& question)> whileAsking;

    bool show(MsgType type, const QString& text, MsgButtons buttons) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& def,
                                 bool masked) override;
    void beep() override { ++beeps; }

    QList<ShownMessage> shown;
    QStringList prompts;      // prompts of the input boxes, in order
    QList<bool> maskedInputs; // whether each input box masked its text
    int beeps = 0;

    QStringList texts() const;
    bool saw(const QString& text) const { return texts().contains(text); }

private:
    std::deque<bool> answers_;
    std::deque<std::optional<QString>> inputs_;
};

}  // namespace kestrow
