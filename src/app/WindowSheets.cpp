#include "app/WindowSheets.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "HttpKit/Local/LocalHosts.h"
#include "app/AppHost.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/QRCode.h"
#include "platform/net/HttpClient.h"
#include "platform/services/ImagePickerStandIn.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/PayStandIn.h"
#include "platform/services/QQAuth.h"
#include "platform/services/WeChatAuth.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CodeCamera.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace fs = std::filesystem;

namespace windowsheets {

namespace {

// The sandbox's own accounts a sign-in at the window stands for: QQ's account of member 100861
// (its access token is one the sandbox knows) and WeChat's account of member 100862.
constexpr const char* kQQAccessToken = "qq-token-100861";
constexpr const char* kQQOpenId = "B7C61E0F5A3D4C2E9F1A8B6D3C2E1F00";
constexpr const char* kWeChatOpenId = "oWx3u5Lx9kT2mN7pQ4rS6vY8zA1b";

// The values are also the positions in Question::buttons and in showFront's arrays of ids and
// colours, so the order must match there.
enum Choice { Go = 0, Cancel = 1, Fail = 2 };

// An empty button title leaves that button out, and an empty answer means nobody waits for the
// choice.
struct Question {
    std::string service, detail;
    std::array<std::string, 3> buttons;
    std::function<void(int choice)> answer;
};

// One state serves all the callbacks, which hold no window of their own. The window is held
// weakly, so a sheet still waiting does not keep it alive, and each use has to lock it and cope
// with its being gone.
struct State {
    std::weak_ptr<ui::Window> window;
    std::deque<Question> waiting;  // the front one is on screen
    std::string sandboxBase;
    bool photoFolderOurs = false;  // the library's folder was set here
};

State& state() {
    static State s;
    return s;
}

// Looks at direct subviews only, so it finds a cover or panel but not the buttons and labels
// inside one.
std::shared_ptr<ui::View> find(ui::Window& window, const std::string& id) {
    for (const auto& v : window.subviews())
        if (v->testId == id) return v;
    return nullptr;
}

void removeFrom(ui::Window& window, const std::string& id) {
    while (auto v = find(window, id)) v->removeFromSuperview();
}

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text, const gfx::Font& font, unsigned color,
                                 gfx::TextAlignment align = gfx::TextAlignment::Center) {
    auto l = ui::Label::create(frame);
    l->setFont(font);
    l->setTextColor(gfx::Color::fromHex(color));
    l->setTextAlignment(align);
    l->setText(text);
    return l;
}

std::shared_ptr<ui::Button> button(const gfx::Rect& frame, const std::string& title, const std::string& id,
                                   unsigned background, unsigned titleColor, std::function<void()> action) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->testId = id;
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::fromHex(titleColor), ui::ControlStateBit::Normal);
    b->setFont(gfx::Font::system(16));
    b->setBackgroundColor(gfx::Color::fromHex(background));
    b->setCornerRadius(6);
    // The button is named as its own target through a weak pointer, so it does not own itself.
    b->addTarget(
        std::weak_ptr<void>(b), [action = std::move(action)](ui::Control&) { action(); },
        ui::ControlEvent::TouchUpInside);
    return b;
}

// A dimmed cover of the whole window, so nothing under a sheet takes a touch meanwhile.
std::shared_ptr<ui::View> backdrop(ui::Window& window, const std::string& id) {
    // The caller puts the panel inside this cover, and the cover carries the id, so removing that
    // id takes the whole sheet away.
    auto cover = ui::View::create(window.bounds());
    cover->testId = id;
    cover->setBackgroundColor(gfx::Color::fromHex(0x000000, 0.35));
    return cover;
}

std::shared_ptr<ui::View> panel(const gfx::Rect& frame) {
    auto p = ui::View::create(frame);
    p->setBackgroundColor(gfx::Color::fromHex(0xFFFFFF));
    p->setCornerRadius(12);
    return p;
}

// Declared ahead because the two call each other: the buttons showFront makes lead here, and this
// shows the next question.
void answerFront(int choice);

void showFront() {
    auto& s = state();
    auto window = s.window.lock();
    // A sheet already up stays, so a second question waits in the queue until answerFront has
    // removed the first.
    if (!window || s.waiting.empty() || find(*window, kSheetId)) return;
    // This reference is good only until the front is popped, so the button actions below capture
    // just their index and never the question.
    const Question& q = s.waiting.front();
    const gfx::Rect bounds = window->bounds();
    const double width = bounds.width() - 16, height = 172;
    auto cover = backdrop(*window, kSheetId);
    auto sheet = panel({8, bounds.height() - height - 8, width, height});
    sheet->addSubview(label({16, 12, width - 32, 16}, "外部应用 · 模拟器", gfx::Font::system(12), 0x999999));
    auto service = label({16, 34, width - 32, 26}, q.service, gfx::Font::boldSystem(19), 0x222222);
    service->testId = kServiceId;
    sheet->addSubview(service);
    auto detail = label({16, 66, width - 32, 24}, q.detail, gfx::Font::system(16), 0x444444);
    detail->testId = kDetailId;
    sheet->addSubview(detail);
    // The answers it offers (a chat only goes back to the app).
    const auto offered = std::count_if(q.buttons.begin(), q.buttons.end(), [](auto& b) { return !b.empty(); });
    // The buttons share the row evenly. In a window 375 wide the sheet is 359: three buttons get
    // (359 - 32 - 16) / 3, about 103.7 each, and a single one gets 327. The max keeps a question
    // without buttons from dividing by zero.
    const double gap = 8, bw = (width - 32 - (offered - 1) * gap) / std::max<double>(offered, 1);
    const std::array<const char*, 3> ids = {kGoId, kCancelId, kFailId};
    const std::array<unsigned, 3> backgrounds = {0x1E88E5, 0xF0F0F0, 0xF0F0F0};
    const std::array<unsigned, 3> titles = {0xFFFFFF, 0x333333, 0xD93025};
    double x = 16;
    for (int i = 0; i < 3; ++i) {
        // A left-out button takes no space, and the others keep their own index, so they still
        // report the right Choice.
        if (q.buttons[i].empty()) continue;
        sheet->addSubview(
            button({x, 110, bw, 44}, q.buttons[i], ids[i], backgrounds[i], titles[i], [i] { answerFront(i); }));
        x += bw + gap;
    }
    cover->addSubview(sheet);
    window->addSubview(cover);
}

// The order matters. The question is moved out before the pop destroys it; the old sheet goes
// before showFront, which does nothing while one is up; and the callback runs last, so a question
// it asks in turn joins the queue behind those already waiting.
void answerFront(int choice) {
    auto& s = state();
    if (s.waiting.empty()) return;
    Question q = std::move(s.waiting.front());
    s.waiting.pop_front();
    if (auto window = s.window.lock()) removeFrom(*window, kSheetId);
    showFront();
    if (q.answer) q.answer(choice);
}

void ask(Question q) {
    state().waiting.push_back(std::move(q));
    showFront();
}

// Turns a comma-separated list of ids into names for the sheet: "qq,wxsession" gives "QQ、微信好友". An
// id not in the table is shown as it is, and empty pieces are dropped.
std::string platformNames(const std::string& ids) {
    static const std::vector<std::pair<std::string, std::string>> names = {{"qq", "QQ"},
                                                                           {"qzone", "QQ空间"},
                                                                           {"wxsession", "微信好友"},
                                                                           {"wxtimeline", "微信朋友圈"},
                                                                           {"sina", "新浪微博"}};
    std::string out;
    size_t from = 0;
    // The bound is inclusive so that an empty last piece is still a valid substr: for "qq," the
    // second pass starts at 3, the string's size, finds nothing to add and ends.
    while (from <= ids.size()) {
        size_t comma = ids.find(',', from);
        std::string id = ids.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        std::string name = id;
        for (const auto& [k, v] : names)
            if (k == id) name = v;
        if (!name.empty()) out += (out.empty() ? "" : "、") + name;
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return out;
}

// A code to hold before the camera: its test id's end, caption and picture.
struct CodePicture {
    std::string name, caption;
    gfx::Image image;
};

fs::path codeFolder() { return fnd::AppFolders::resourceRoot() / "scripts" / "walks" / "fixtures"; }

// The printed codes the project draws for its walks, and a sight's ticket code. The sight's code
// names the travel host, whose port differs per run, so it is drawn for this run.
std::vector<CodePicture> codePictures() {
    static constexpr std::array<std::pair<const char*, const char*>, 5> printed = {{{"code-product.png", "商品码"},
                                                                                    {"code-member.png", "会员码"},
                                                                                    {"code-table-900101.png", "球桌一"},
                                                                                    {"code-table-900102.png", "球桌二"},
                                                                                    {"waybill-label.png", "运单"}}};
    std::vector<CodePicture> out;
    for (const auto& [file, caption] : printed) {
        gfx::Image image = gfx::Image::fromFile(codeFolder() / file);
        // A picture that cannot be loaded is left out, and the row is laid out for those that
        // remain. The file's stem becomes the end of the tile's test id, such as "code-product".
        if (!image.isNull()) out.push_back({fs::path(file).stem().string(), caption, image});
    }
    const std::string sight = local::hostBase(local::LocalHost::Travel) + "/scan?sid=7001&type=1";
    if (auto image = gfx::qrCodeImage(sight, 480)) out.push_back({"code-sight-7001", "世界之窗", *image});
    return out;
}

// Unlike the other sheets this one has no cover, so the app around it still takes touches. It also
// stays up after a picture is chosen, so another can be held up, until reading ends or it is
// closed.
void showCamera() {
    auto window = state().window.lock();
    if (!window || find(*window, kCameraId)) return;
    const double width = window->bounds().width() - 16;
    auto sheet = panel({8, 72, width, 148});
    sheet->testId = kCameraId;
    sheet->setBackgroundColor(gfx::Color::fromHex(0xFFFFFF, 0.96));
    sheet->addSubview(label({12, 8, width - 24, 16}, "扫码 · 选一张图片放到镜头前", gfx::Font::system(12), 0x666666,
                            gfx::TextAlignment::Left));
    const auto pictures = codePictures();
    const double gap = 6, count = static_cast<double>(std::max<size_t>(pictures.size(), 1));
    // With six pictures on a sheet 359 wide a tile is (359 - 24 - 30) / 6, about 50.8, and the
    // picture keeps its full 46. Narrower tiles shrink it.
    const double tile = (width - 24 - (count - 1) * gap) / count, side = std::min(46.0, tile);
    double x = 12;
    for (const auto& picture : pictures) {
        auto holder = ui::View::create(gfx::Rect{x, 30, tile, 66});
        holder->testId = std::string(kCameraPicturePrefix) + picture.name;
        // Centred across the tile with its lower edge at 46, so pictures of any side stand on the
        // same line just above the caption.
        auto view = ui::ImageView::create(gfx::Rect{(tile - side) / 2, 46 - side, side, side});
        view->contentMode = ui::ContentMode::ScaleAspectFit;
        view->setImage(picture.image);
        // The picture and the caption leave touches to the holder, which has the tap recognizer.
        view->userInteractionEnabled = false;
        holder->addSubview(view);
        auto caption = label({0, 50, tile, 14}, picture.caption, gfx::Font::system(10), 0x333333);
        caption->userInteractionEnabled = false;
        holder->addSubview(caption);
        // The image is captured by value because the list of pictures ends with this function,
        // while the tile lives on.
        holder->addGestureRecognizer(ui::TapGestureRecognizer::create(
            [image = picture.image](ui::GestureRecognizer&) { ui::CodeCamera::shared().showPicture(image); }));
        sheet->addSubview(holder);
        x += tile + gap;
    }
    // Leaves room for two buttons of 52, each with a gap of 6: on a sheet 359 wide the field is
    // 219 and ends at 231, and the first button starts at 237.
    auto field = ui::TextField::create(gfx::Rect{12, 106, width - 24 - 2 * (52 + 6), 30});
    field->testId = kCameraTextId;
    field->font = gfx::Font::system(13);
    field->setPlaceholder("或输入码中的文字");
    field->placeholderColor = gfx::Color::fromHex(0xAAAAAA);
    field->setBackgroundColor(gfx::Color::fromHex(0xF2F2F2));
    field->setCornerRadius(4);
    sheet->addSubview(field);
    std::weak_ptr<ui::TextField> weakField = field;
    sheet->addSubview(
        button({width - 12 - 52 - 6 - 52, 106, 52, 30}, "放入", kCameraHoldId, 0x1E88E5, 0xFFFFFF, [weakField] {
            auto f = weakField.lock();
            if (!f || f->text().empty()) return;
            // Text that cannot be made into a code gives no picture, and the camera is shown
            // nothing.
            if (auto code = gfx::qrCodeImage(f->text(), 480)) ui::CodeCamera::shared().showPicture(*code);
        }));
    // Only takes the panel off the window; CodeCamera is not told.
    sheet->addSubview(button({width - 12 - 52, 106, 52, 30}, "关闭", kCameraCloseId, 0xF0F0F0, 0x333333, [] {
        if (auto w = state().window.lock()) removeFrom(*w, kCameraId);
    }));
    window->addSubview(sheet);
}

std::vector<fs::path> libraryPhotos() {
    std::vector<fs::path> out;
    for (const auto& asset : sdk::PhotoDevice::shared().assets()) out.push_back(asset.file);
    return out;
}

void showPhotos() {
    auto window = state().window.lock();
    if (!window || find(*window, kPhotosId)) return;
    auto photos = libraryPhotos();
    // At most the first eight are offered, which is two rows of four.
    if (photos.size() > 8) photos.resize(8);
    const gfx::Rect bounds = window->bounds();
    const double width = bounds.width() - 16, gap = 8, tile = (width - 24 - 3 * gap) / 4;
    // Rounds up, so five photos take two rows. An empty library still gets one row's height, under
    // a title saying there are no photos.
    const int rows = std::max<int>(1, static_cast<int>((photos.size() + 3) / 4));
    const double height = 44 + rows * (tile + gap) + 44 + 12;
    auto cover = backdrop(*window, kPhotosId);
    auto sheet = panel({8, bounds.height() - height - 8, width, height});
    sheet->addSubview(label({12, 12, width - 24, 22}, photos.empty() ? "相册里没有照片" : "选择照片",
                            gfx::Font::boldSystem(16), 0x222222));
    for (size_t i = 0; i < photos.size(); ++i) {
        // Column is the remainder by four and row the quotient. On a sheet 359 wide a tile is
        // 77.75, so photo 5 sits in column 1, row 1, at x 97.75 and y 129.75.
        const double x = 12 + (i % 4) * (tile + gap), y = 44 + (i / 4) * (tile + gap);
        auto view = ui::ImageView::create(gfx::Rect{x, y, tile, tile});
        view->testId = std::string(kPhotoPrefix) + photos[i].filename().string();
        view->contentMode = ui::ContentMode::ScaleAspectFill;
        // Aspect fill lets a picture that is not square run past its tile, so the excess has to be
        // cut off.
        view->setClipsToBounds(true);
        view->setImage(gfx::Image::fromFile(photos[i]));
        view->userInteractionEnabled = true;
        // The sheet goes before the choice is handed over: should the app ask for another photo
        // while handling it, showPhotos would do nothing with the old sheet still up. The path is
        // captured by value since the list ends with this function.
        view->addGestureRecognizer(ui::TapGestureRecognizer::create([file = photos[i]](ui::GestureRecognizer&) {
            if (auto w = state().window.lock()) removeFrom(*w, kPhotosId);
            sdk::PhotoDevice::shared().choose(file.string());
        }));
        sheet->addSubview(view);
    }
    sheet->addSubview(button({12, height - 44 - 12, width - 24, 44}, "取消", kPhotoCancelId, 0xF0F0F0, 0x333333, [] {
        if (auto w = state().window.lock()) removeFrom(*w, kPhotosId);
        sdk::PhotoDevice::shared().cancel();
    }));
    cover->addSubview(sheet);
    window->addSubview(cover);
}

// Sample photos for the library: pictures the project already has, copied once.
void fillPhotoFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A folder with anything in it is left as it is, so samples someone removed or replaced do not
    // come back on the next launch. is_empty also gives false on an error, so a folder that cannot
    // be read is left alone too.
    if (!fs::is_empty(folder, ec)) return;
    const fs::path root = fnd::AppFolders::resourceRoot();
    // The second names matter: showPhotos builds each photo's test id from the file name in the
    // folder.
    const std::vector<std::pair<fs::path, const char*>> samples = {
        {root / "scripts/walks/fixtures/parcel-photo.png", "parcel.png"},
        {root / "scripts/walks/fixtures/scratch-photo.png", "scratch.png"},
        {root / "assets/images/spl_1@2x.png", "guide-1.png"},
        {root / "assets/images/spl_2@2x.png", "guide-2.png"},
        {root / "assets/images/spl_3@2x.png", "guide-3.png"},
        {root / "assets/images/kj_i_top@2x.png", "banner.png"}};
    // With an error code instead of exceptions, a sample that is missing or cannot be copied is
    // passed over and the rest still go in.
    for (const auto& [from, name] : samples) fs::copy_file(from, folder / name, fs::copy_options::skip_existing, ec);
}

// Any service but these two, an empty one included, is shown as WeChat's payment.
std::string payService(const std::string& service) {
    if (service == "wallet") return "支付宝";
    if (service == "bankcard") return "银联";
    return "微信支付";
}

// QQ's answer is made of fixed values, but a WeChat code has to be asked of the sandbox first, so
// this answer arrives after the sheet has gone.
void askWeChatCode(std::function<void(sdk::WeChatAuthAnswer)> answer) {
    net::HttpRequest request;
    request.url = state().sandboxBase + "/sandbox/wechat/code?openid=" + fnd::url::escapeComponent(kWeChatOpenId);
    request.timeout = 30;
    net::HttpClient::shared().start(
        request,
        [answer](const net::HttpResponse& reply) {
            // Each step passes nothing on when the one before failed: a status other than 200, a
            // body that is not JSON and a missing or empty code all end as failed, so the sign-in
            // still gets its answer.
            auto body = reply.status == 200 ? fnd::json::parseNumbersAsText(reply.body) : std::nullopt;
            auto code = body ? fnd::stringOrNothing(*body, "code") : std::nullopt;
            answer(code && !code->empty() ? sdk::WeChatAuthAnswer::authorized(*code) : sdk::WeChatAuthAnswer::failed());
        },
        [answer](const fnd::Error&) { answer(sdk::WeChatAuthAnswer::failed()); });
}

}  // namespace

void askAtWindow(AppHostOptions& options) {
    // Shared because both hooks run after this function has returned, and the second needs what
    // the first stored.
    auto qqBefore = std::make_shared<bool>(false);
    options.beforeLaunch = [qqBefore](AppHost& host) {
        *qqBefore = sdk::QQService::shared().installed;
        // Set only after the old value is saved above; the other way round, afterEnd would always
        // put back true.
        sdk::QQService::shared().installed = true;
        install(host.window(), host.serverRoot(), host.dataDir() / "photos");
    };
    options.afterEnd = [qqBefore](AppHost&) {
        // The hooks come off before QQ's flag goes back to what it was ahead of the launch.
        uninstall();
        sdk::QQService::shared().installed = *qqBefore;
    };
}

void install(const std::shared_ptr<ui::Window>& window, const std::string& sandboxBase, const fs::path& photos) {
    auto& s = state();
    s.window = window;
    // Questions left from an earlier install are dropped without an answer.
    s.waiting.clear();
    s.sandboxBase = sandboxBase;

    sdk::PayStandIn::setAsker([](const sdk::PayStandIn::Question& q, std::function<void(sdk::PayAnswer)> answer) {
        // ask returns at once, long before the tap, so the question takes its own copies of the
        // texts and the callback. An amount of "12.50" reads "付款 ¥12.50"; without one the line is
        // just "付款".
        ask({payService(q.service),
             q.amount.empty() ? "付款" : "付款 ¥" + q.amount,
             {"支付", "取消", "失败"},
             [answer](int choice) {
                 answer(choice == Go       ? sdk::PayAnswer::pay()
                        : choice == Cancel ? sdk::PayAnswer::cancel()
                                           : sdk::PayAnswer::fail());
             }});
    });
    sdk::TencentOAuth::setAsker([](std::function<void(sdk::QQAuthAnswer)> answer) {
        ask({"QQ", "锦葵坊 请求使用你的QQ帐号登录", {"授权", "取消", "失败"}, [answer](int choice) {
                 answer(choice == Go       ? sdk::QQAuthAnswer::authorized(kQQAccessToken, kQQOpenId)
                        : choice == Cancel ? sdk::QQAuthAnswer::cancelled()
                                           : sdk::QQAuthAnswer::failed());
             }});
    });
    sdk::WeChatAuth::setAsker([](std::function<void(sdk::WeChatAuthAnswer)> answer) {
        ask({"微信", "锦葵坊 请求使用你的微信帐号登录", {"授权", "取消", "失败"}, [answer](int choice) {
                 // Nothing is answered here on a yes; the callback is handed on and called when
                 // the sandbox replies.
                 if (choice == Go) return askWeChatCode(answer);
                 answer(choice == Cancel ? sdk::WeChatAuthAnswer::cancelled() : sdk::WeChatAuthAnswer::failed());
             }});
    });
    // A chat handed to QQ (用户反馈, 客服QQ) shows QQ's side of it: with whom; the person goes back.
    sdk::QQService::setChatViewer([](const std::string& uin) {
        // The two empty titles leave one button across the sheet, and with no callback a tap or
        // Escape just closes it.
        ask({"QQ", "与客服QQ " + uin + " 会话", {"返回锦葵坊", "", ""}, nullptr});
    });
    ui::Application::shared().setOpener("mqqwpa",
                                        [](const std::string& url) { return sdk::QQService::shared().openChat(url); });
    // WeChat returns to the app through its address, as the payment apps do.
    sdk::WeChatAuth::setURLOpener([](const std::string& url) { ui::Application::shared().handleOpenURL(url); });
    sdk::SocialService::setAsker([](const std::string& platforms, std::function<void(int)> answer) {
        ask({"分享到", platformNames(platforms), {"分享", "取消", "失败"}, [answer](int choice) {
                 // This callback may be empty, so it is checked before the call.
                 if (answer)
                     answer(choice == Go       ? sdk::kShareDone
                            : choice == Cancel ? sdk::kShareCancelled
                                               : sdk::kShareFailed);
             }});
    });

    ui::CodeCamera::shared().onReading = [](bool reading) {
        if (reading)
            showCamera();
        else if (auto w = state().window.lock())
            removeFrom(*w, kCameraId);
    };
    auto& device = sdk::PhotoDevice::shared();
    // A folder chosen beforehand is neither filled nor replaced. The flag records that this one
    // was set here, so uninstall clears only that.
    if (device.folder.empty()) {
        fillPhotoFolder(photos);
        device.folder = photos;
        s.photoFolderOurs = true;
    }
    // The sheet also goes when picking ends some other way than by a tap on it, for example when a
    // script chooses the photo.
    device.onPicking = [](bool waiting) {
        if (waiting)
            showPhotos();
        else if (auto w = state().window.lock())
            removeFrom(*w, kPhotosId);
    };
}

void uninstall() {
    sdk::PayStandIn::setAsker(nullptr);
    sdk::TencentOAuth::setAsker(nullptr);
    sdk::WeChatAuth::setAsker(nullptr);
    sdk::WeChatAuth::setURLOpener(nullptr);
    sdk::SocialService::setAsker(nullptr);
    sdk::QQService::setChatViewer(nullptr);
    ui::Application::shared().setOpener("mqqwpa", nullptr);
    ui::CodeCamera::shared().onReading = nullptr;
    sdk::PhotoDevice::shared().onPicking = nullptr;
    auto& s = state();
    if (s.photoFolderOurs) sdk::PhotoDevice::shared().folder.clear();
    s.photoFolderOurs = false;
    if (auto window = s.window.lock())
        for (const char* id : {kSheetId, kCameraId, kPhotosId}) removeFrom(*window, id);
    s.waiting.clear();
    s.window.reset();
}

std::shared_ptr<ui::View> shown(ui::Window& window) {
    // Later subviews lie on top, so going backwards finds the uppermost sheet when, say, a
    // question has come up over the camera panel.
    for (auto it = window.subviews().rbegin(); it != window.subviews().rend(); ++it) {
        const auto& id = (*it)->testId;
        if (id == kSheetId || id == kCameraId || id == kPhotosId) return *it;
    }
    return nullptr;
}

// True means a sheet took the key, and the Escape handling then goes no further back. One call
// closes one sheet; a queued question may appear in its place.
bool cancel(ui::Window& window) {
    auto top = shown(window);
    if (!top) return false;
    if (top->testId == kSheetId)
        answerFront(Cancel);
    else if (top->testId == kPhotosId) {
        // Removed before the device hears of it, in the same order as the sheet's own cancel
        // button.
        top->removeFromSuperview();
        sdk::PhotoDevice::shared().cancel();
    } else
        top->removeFromSuperview();
    return true;
}

}  // namespace windowsheets
