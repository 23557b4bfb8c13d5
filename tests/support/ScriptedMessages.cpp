/*
 * Takes the place of the program's message boxes while it lives, recording what is shown and
 * answering from queues filled beforehand.
 */
#include "ScriptedMessages.h"

namespace kestrow {

ScriptedMessages::ScriptedMessages() { SetMessages(this); }
ScriptedMessages::~ScriptedMessages() { SetMessages(nullptr); }

bool ScriptedMessages::show(MsgType type, const QString& text, MsgButtons buttons) {
    shown.append({type, text, buttons});
    // A plain notice returns here, so it neither uses up a queued answer nor runs whileAsking.
    if (buttons == MsgButtons::Ok) return true;
    if (whileAsking) whileAsking(text);
    if (answers_.empty()) return byDefault;
    const bool a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<QString> ScriptedMessages::input(const QString&, const QString& prompt, const QString& def,
                                               bool masked) {
    prompts.append(prompt);
    maskedInputs.append(masked);
    if (inputs_.empty()) return def;
    // A queued nullopt stands for a cancelled box; an empty queue accepts the default text
    // instead.
    const bool given = inputs_.front().has_value();
    const QString text = given ? *inputs_.front() : QString();
    inputs_.pop_front();
    if (!given) return std::nullopt;
    return text;
}

QStringList ScriptedMessages::texts() const {
    QStringList t;
    for (const auto& m : shown) t.append(m.text);
    return t;
}

}  // namespace kestrow
