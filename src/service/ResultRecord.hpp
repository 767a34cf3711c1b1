#pragma once
// An answer record of a request's family with its result code and that code's message key, the
// key the client's panel looks up in its sheet.

#include <string>

#include "companion/protocol/ServiceMessageKeys.hpp"

namespace service {

template <class Record, class Code>
Record resultRecord(Code code) {
    Record record;
    record.s = static_cast<int>(code);
    record.m = std::string(Orvex::Framework::Localization::ServiceMessageKeys::ForResult(record.s));
    return record;
}

}  // namespace service
