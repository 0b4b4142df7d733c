// Reading and writing the address file with the failures shown to the user.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "mail/logic/AddrFile.h"

class QWidget;

// Shows why reading failed; nothing for a read that worked.
void ShowAddrReadFailure(QWidget* parent, const mail::AddrReadResult& result,
                         const std::string& path);

// The warning about lines that did not read as entries.
QString AddrBadLinesText(const mail::AddrReadResult& result, const std::string& path);

// The entries, or nothing after the failure has been shown. Lines that do not read are
// named in a warning, and the entries of the others come back.
std::optional<std::vector<mail::AddrEntry>> ReadAddrFileShowingErrors(QWidget* parent,
                                                                      const std::string& path);

bool WriteAddrFileShowingErrors(QWidget* parent, const std::string& path,
                                const std::vector<mail::AddrEntry>& entries);
