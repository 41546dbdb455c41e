// Prints the codes the walks hold before the code camera, with the platform's own QR writer:
//   make-code-pictures OUTPUT_DIR
// A sight's code names this run's travel host, whose port differs per run: walks show it with
// `show_code_text`.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Crypto.h"
#include "platform/gfx/QRCode.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::vector<std::pair<std::string, std::string>> codes = {
        // A mall product, written as the club prints it: the Base64 of its text.
        {"code-product.png", fnd::crypto::base64Encode("vantoria&type=1&product_id=100001")},
        {"code-table-900101.png", "billiards&mid=9001&btid=900101"},
        {"code-table-900102.png", "billiards&mid=9001&btid=900102"},
        // A member's own code: nothing for the reader to open.
        {"code-member.png", fnd::crypto::base64Encode("vantoria&name=张伟&card_no=8800100861&phone_no=13800138000")},
    };
    std::filesystem::create_directories(dir);
    for (const auto& [file, text] : codes) {
        auto picture = gfx::qrCodeImage(text, 480, gfx::QRLevel::M);
        if (!picture || !picture->writePNG(dir / file)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s: %s\n", file.c_str(), text.c_str());
    }
    return 0;
}
