#include "Errors.h"

KestrowError::KestrowError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}
