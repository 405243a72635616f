/*
 * Makes a folder, then judges by owner and type whatever stands under that name.
 */
#include "core/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace mirevo {

bool make_private_folder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder.parent_path(), ignored);
  ::mkdir(folder.c_str(), S_IRWXU);  // fails harmlessly when the name is taken
  const uid_t self = ::geteuid();
  struct stat name {};
  struct stat target {};
  // lstat looks at the name itself, so another user's link fails here even when it leads to this
  // user's folder.
  if (::lstat(folder.c_str(), &name) != 0 || name.st_uid != self) return false;
  if (::stat(folder.c_str(), &target) != 0 || !S_ISDIR(target.st_mode) || target.st_uid != self) return false;
  return (target.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::chmod(folder.c_str(), S_IRWXU) == 0;
}

}  // namespace mirevo
