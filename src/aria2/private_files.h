#pragma once
// Folders and files that hold a secret (the preferences file with the aria2
// secret, aria2's session with its cookies) are kept from the machine's other
// users: the folder 0700 and the file 0600 from before the first byte is
// written, so that no rewrite ever leaves a moment when others may read them.
// An older version's more open modes are repaired.
#include <QString>

namespace mirevo {

// Makes the folder (and, with the default mode, its missing parents) and
// gives it mode 0700. False when it cannot be made or is not a folder.
bool keep_folder_private(const QString& folder);

// Keeps the file's folder private, makes the file empty when it is missing,
// and gives it mode 0600 (a program that rewrites it, such as QSettings's
// safe write, copies that mode onto the new file).
bool keep_file_private(const QString& path);

// Gives an existing file mode 0600; nothing when there is none.
void repair_file_mode(const QString& path);

}  // namespace mirevo
