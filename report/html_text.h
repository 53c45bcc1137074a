// Text made safe for HTML and inline SVG (text content and quoted attributes):
// & < > " ' become entities; control characters other than tab and newline,
// which XML forbids, become U+FFFD. Other bytes pass unchanged, UTF-8 or
// not: a path from the command line may be Latin-1, and the page shows it
// as given (QString::toHtmlEscaped would make those bytes U+FFFD).
#pragma once

#include <string>
#include <string_view>

std::string escapeHtml(std::string_view text);
