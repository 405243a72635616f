// The messages the CLI tests check are mirevo-cli's English source texts: its
// processes start in an English locale unless a test names another.
#include <gtest/gtest.h>

#include <optional>

#include "support/program_locale.h"

namespace {

class EnglishLocale : public ::testing::Environment {
 public:
  void SetUp() override { locale_.emplace("en_US.UTF-8"); }
  void TearDown() override { locale_.reset(); }

 private:
  std::optional<mirevo::testing::ProgramLocale> locale_;
};

[[maybe_unused]] const auto* const english_locale = ::testing::AddGlobalTestEnvironment(new EnglishLocale);

}  // namespace
