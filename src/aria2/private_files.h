#pragma once
// Folders and files that hold a secret (the preferences file with the aria2
// secret, aria2's session with its cookies) are kept from the machine's other
// users: the folder 0700 and the file 0600 from before the first byte is
// written, so that no rewrite ever leaves a moment when others may read them.
// An older version's more open modes are repaired.
#include <QString>

namespace mirevo {

// Makes the file's folder (and, with the default mode, its missing parents)
// and gives it mode 0700; gives the file mode 0600 when there is one. False
// when the folder cannot be made private.
bool keep_file_private(const QString& path);

// The same, and makes the file, empty, when there is none: a program that
// rewrites it, such as QSettings's safe write, copies its 0600 onto the new
// file, which would otherwise be made with the umask's mode.
bool make_file_private(const QString& path);

}  // namespace mirevo
