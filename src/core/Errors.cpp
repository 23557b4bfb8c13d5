/*
 * Keeps each message twice: as UTF-8 for what(), unchanged for message().
 */
#include "Errors.h"

namespace kestrow {

KestrowError::KestrowError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

}  // namespace kestrow
