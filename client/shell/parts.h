#pragma once
// Ties the program's parts to the main window and to each other: the hooks each part leaves for the
// windows of the others. The program calls it once before the main window loads; tests set only the
// hooks they need.
namespace shell {

void connectParts();

}  // namespace shell
