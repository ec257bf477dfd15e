#include "SameFile.h"

#include <system_error>

namespace tallivo {

bool IsSameFile(const std::filesystem::path& First, const std::filesystem::path& Second) noexcept {
  std::error_code error;
  if (std::filesystem::equivalent(First, Second, error) && !error) return true;
  // A dangling link still leads to its target's path: writing through it
  // creates that file, so compare where both spellings end up.
  std::error_code firstError;
  std::error_code secondError;
  const auto firstPath = std::filesystem::weakly_canonical(First, firstError);
  const auto secondPath = std::filesystem::weakly_canonical(Second, secondError);
  return !firstError && !secondError && firstPath == secondPath;
}

}  // namespace tallivo
