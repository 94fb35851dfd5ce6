// Keeps standard error quiet for a while.
#pragma once

namespace xmplay {

// Sound libraries write their own complaints while they look for a device; the one line xmplay
// prints says what matters. Standard error goes to /dev/null while this lives.
class SilencedStandardError {
  public:
    SilencedStandardError();
    SilencedStandardError(const SilencedStandardError&) = delete;
    SilencedStandardError& operator=(const SilencedStandardError&) = delete;
    ~SilencedStandardError();

  private:
    int saved_;
};

} // namespace xmplay
