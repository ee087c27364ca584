/*
 * Builds and searches immutable error records held by shared pointers. An error links to others in
 * two ways: a single cause, set by Message, and a list of joined members, set by Join. Both Is
 * functions follow the cause chain and descend into the members at each step. A null error has no
 * record, which ends the walk.
 */
#include "heddle/core/error.h"

namespace heddle {

namespace {
const char* KindText(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kNotImplemented:
      return "not implemented";
    case ErrorKind::kInvalidArgument:
      return "invalid argument";
    case ErrorKind::kNullStream:
      return "nil stream";
    case ErrorKind::kShortRead:
      return "short read";
    case ErrorKind::kInvalidLength:
      return "invalid length";
    case ErrorKind::kStreamFailure:
      return "stream failure";
    case ErrorKind::kShortWrite:
      return "short write";
    default:
      return "unknown error";
  }
}
}  // namespace

// Each call makes a new record, so two errors of one kind match through Is(kind), not through
// Is(const Error&).
Error Error::OfKind(ErrorKind kind) {
  Error e;
  e.rep_ = std::make_shared<const Rep>(Rep{kind, KindText(kind), {}, {}});
  return e;
}

Error Error::Message(std::string text, Error cause) {
  Error e;
  e.rep_ =
      std::make_shared<const Rep>(Rep{ErrorKind::kMessage, std::move(text), std::move(cause), {}});
  return e;
}

Error Error::Join(const std::vector<Error>& errors) {
  std::vector<Error> members;
  std::string text;
  for (const Error& e : errors) {
    if (!e) continue;
    // Tests the members rather than the text, so a first member with an empty message still gets
    // its separator.
    if (!members.empty()) text += '\n';
    text += e.Text();
    members.push_back(e);
  }
  if (members.empty()) return {};
  Error e;
  // The cause stays empty: the members are reachable through Is(), not through Cause().
  e.rep_ = std::make_shared<const Rep>(
      Rep{ErrorKind::kMessage, std::move(text), {}, std::move(members)});
  return e;
}

const std::string& Error::Text() const {
  // Returned by reference for a null error, so it has to outlive the call.
  static const std::string kNone;
  return rep_ ? rep_->text : kNone;
}

ErrorKind Error::Kind() const {
  return rep_ ? rep_->kind : ErrorKind::kMessage;
}

const Error& Error::Cause() const {
  static const Error kNone;
  return rep_ ? rep_->cause : kNone;
}

bool Error::Is(ErrorKind kind) const {
  for (const Error* e = this; *e; e = &e->Cause()) {
    // kMessage never matches, since it is shared by all free-form errors and would tell nothing.
    if (e->rep_->kind == kind && kind != ErrorKind::kMessage) return true;
    for (const Error& member : e->rep_->joined)
      if (member.Is(kind)) return true;
  }
  return false;
}

bool Error::Is(const Error& target) const {
  for (const Error* e = this; *e; e = &e->Cause()) {
    // Compares record addresses, not texts. A null target never matches, because the loop visits
    // only errors with a record.
    if (e->rep_ == target.rep_) return true;
    for (const Error& member : e->rep_->joined)
      if (member.Is(target)) return true;
  }
  return false;
}

}  // namespace heddle
