#pragma once
#include <fstream>
#include <string>

namespace testsupport {

// The resident KiB of the font files mapped into this process, from /proc/self/smaps.
inline long residentFontKiB() {
    std::ifstream smaps("/proc/self/smaps");
    long kib = 0;
    bool font = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.rfind("Rss:", 0) == 0) {
            if (font) kib += std::stol(line.substr(4));
        } else if (!line.empty() && line.find(':') > line.find(' ')) {
            // A mapping's own line: its range, then (maybe) its file.
            font = line.ends_with(".ttc") || line.ends_with(".ttf") || line.ends_with(".otf");
        }
    }
    return kib;
}

}  // namespace testsupport
