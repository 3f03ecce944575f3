#pragma once
// Where the PDF file dialog starts.
#include <string>
#include <string_view>

namespace print {

// The folder of the last PDF this user saved (a setting kept between runs) while it exists, else
// the user's documents folder, else (a user without one) the home folder.
std::string PdfStartFolder();

// Keeps the folder of `pdfPath`, a PDF just written, as the one the next PDF file dialog starts in.
void RememberPdfFolder(std::string_view pdfPath);

} // namespace print
