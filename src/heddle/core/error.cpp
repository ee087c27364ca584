#include "heddle/core/error.h"

namespace heddle {

namespace {
const char* kindText(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::NotImplemented:
      return "not implemented";
    case ErrorKind::InvalidArgument:
      return "invalid argument";
    case ErrorKind::NilStream:
      return "nil stream";
    case ErrorKind::ShortRead:
      return "short read";
    case ErrorKind::InvalidLength:
      return "invalid length";
    case ErrorKind::StreamFailure:
      return "stream failure";
    case ErrorKind::ShortWrite:
      return "short write";
    default:
      return "unknown error";
  }
}
}  // namespace

Error Error::ofKind(ErrorKind kind) {
  Error e;
  e.rep_ = std::make_shared<const Rep>(Rep{kind, kindText(kind), {}, {}});
  return e;
}

Error Error::message(std::string text, Error cause) {
  Error e;
  e.rep_ =
      std::make_shared<const Rep>(Rep{ErrorKind::Message, std::move(text), std::move(cause), {}});
  return e;
}

Error Error::join(const std::vector<Error>& errors) {
  std::vector<Error> members;
  std::string text;
  for (const Error& e : errors) {
    if (!e) continue;
    if (!members.empty()) text += '\n';
    text += e.text();
    members.push_back(e);
  }
  if (members.empty()) return {};
  Error e;
  e.rep_ =
      std::make_shared<const Rep>(Rep{ErrorKind::Message, std::move(text), {}, std::move(members)});
  return e;
}

const std::string& Error::text() const {
  static const std::string none;
  return rep_ ? rep_->text : none;
}

ErrorKind Error::kind() const {
  return rep_ ? rep_->kind : ErrorKind::Message;
}

const Error& Error::cause() const {
  static const Error none;
  return rep_ ? rep_->cause : none;
}

bool Error::is(ErrorKind kind) const {
  for (const Error* e = this; *e; e = &e->cause()) {
    if (e->rep_->kind == kind && kind != ErrorKind::Message) return true;
    for (const Error& member : e->rep_->joined)
      if (member.is(kind)) return true;
  }
  return false;
}

bool Error::is(const Error& target) const {
  for (const Error* e = this; *e; e = &e->cause()) {
    if (e->rep_ == target.rep_) return true;
    for (const Error& member : e->rep_->joined)
      if (member.is(target)) return true;
  }
  return false;
}

}  // namespace heddle
