/*
 * Checks the barcode drawing helpers against the platform's code reader, then the camera session
 * built around showing such pictures. In the first test, drawn images go straight to the reader,
 * and the text and kind must come back. In the second, a picture is shown to the shared camera and
 * codes reach the session's callback through the run loop, but just while the session runs.
 */
#include "platform/testing/Barcodes.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/QRCode.h"
#include "platform/ui/CodeCamera.h"

namespace {

using gfx::CodeSymbology;
const std::vector<CodeSymbology> kAll{CodeSymbology::QR, CodeSymbology::EAN13, CodeSymbology::EAN8,
                                      CodeSymbology::Code128};

// Our drawings of each code are read back by the platform's reader, with the check digit EAN adds.
TEST(BarcodesTest, EachDrawnCodeReadsBack) {
    // Weights 1 and 3 alternate so that the last digit gets 3. Here the sum is 89, and 1 brings it
    // to 90.
    EXPECT_EQ(testing::eanCheckDigit("400638133393"), '1');
    // The same rule with seven digits starts at weight 3: the sum is 86, so the check digit is 4.
    EXPECT_EQ(testing::eanCheckDigit("9638507"), '4');
    struct Case {
        std::optional<gfx::Image> picture;
        CodeSymbology kind;
        std::string text;
    };
    // The EAN helpers take the digits without the check digit and add it themselves, so the text
    // read back is one digit longer than the text drawn. The last row mixes cases, digits, a space
    // and punctuation in Code 128.
    const std::vector<Case> cases{
        {gfx::qrCodeImage("SF1234567890", 240), CodeSymbology::QR, "SF1234567890"},
        {testing::ean13Image("400638133393"), CodeSymbology::EAN13, "4006381333931"},
        {testing::ean8Image("9638507"), CodeSymbology::EAN8, "96385074"},
        {testing::code128Image("YT9876543210"), CodeSymbology::Code128, "YT9876543210"},
        {testing::code128Image("SF-2026/12 a~"), CodeSymbology::Code128, "SF-2026/12 a~"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.picture) << c.text;
        auto read = gfx::readCodes(*c.picture, kAll);
        ASSERT_EQ(read.size(), 1u) << c.text;
        EXPECT_EQ(read[0].text, c.text);
        EXPECT_EQ(read[0].symbology, c.kind) << c.text;
        // A reader not asked for that kind sees nothing.
        std::vector<CodeSymbology> others;
        for (auto k : kAll)
            if (k != c.kind) others.push_back(k);
        EXPECT_TRUE(gfx::readCodes(*c.picture, others).empty()) << c.text;
    }
    // Eleven digits are one short of the twelve that EAN-13 needs, so no image is made.
    EXPECT_FALSE(testing::ean13Image("40063813339"));
    // Characters outside ASCII are refused as well.
    EXPECT_FALSE(testing::code128Image("运单"));
}

TEST(BarcodesTest, ACameraSessionReadsWhatIsShownWhileItRuns) {
    fnd::RunLoop::resetMain();
    ui::CodeCamera::reset();
    auto session = ui::CodeReaderSession::create();
    ASSERT_TRUE(session->addCameraInput());
    session->metadataObjectTypes = kAll;
    std::vector<std::string> got;
    session->onCodes = [&](const std::vector<std::string>& codes) {
        // Appending instead of replacing makes a repeated report show up in the comparisons below.
        got.insert(got.end(), codes.begin(), codes.end());
    };
    ui::CodeCamera::shared().showPicture(*testing::code128Image("ZT100200300"));
    fnd::RunLoop::main().runOnce(0);
    EXPECT_TRUE(got.empty()) << "not running";
    session->startRunning();
    fnd::RunLoop::main().runUntil([&] { return !got.empty(); }, 10);
    // The picture shown before the start is read once the session runs, without being shown again.
    EXPECT_EQ(got, std::vector<std::string>{"ZT100200300"});
    session->stopRunning();
    ui::CodeCamera::shared().showPicture(*testing::ean8Image("9638507"));
    fnd::RunLoop::main().runOnce(0);
    // The new picture must add nothing, because the session has been stopped.
    EXPECT_EQ(got.size(), 1u);

    ui::CodeCamera::shared().permission = ui::CameraPermission::Denied;
    auto denied = ui::CodeReaderSession::create();
    EXPECT_FALSE(denied->addCameraInput());
    // The camera is shared, so the denied permission would otherwise last beyond this test.
    ui::CodeCamera::reset();
    fnd::RunLoop::resetMain();
}

}  // namespace
