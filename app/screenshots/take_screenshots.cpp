// Pictures of every window and popup, for looking at them as a person would (make screenshots). Each window
// runs under the test driver in a scratch working directory with a few users and items; a step grabs the
// window that waits, and the last step of a road stops it. The program is scaled to the display as the
// real one is. Beside the pictures, windows.txt gives each window's place on the display (and whether it
// lies wholly inside it) and pixels.txt a digest of each picture's pixels, for the screenshot tests.
#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QCursor>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "admin/items.h"
#include "admin/reports.h"
#include "admin/stock.h"
#include "admin/users.h"
#include "app/display_scale.h"
#include "app/program.h"
#include "data/data.h"
#include "data/database.h"
#include "data/reports.h"
#include "entry/profile_keys.h"
#include "store/store.h"
#include "testing/test_driver.h"
#include "ui/audio_mixer.h"
#include "ui/popups.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

std::filesystem::path output_folder;
int pictures_taken = 0;
std::FILE* places = nullptr;   // windows.txt
std::FILE* digests = nullptr;  // pixels.txt

// The window's frame in the display's coordinates, and whether the display holds all of it.
void record_place(const std::string& name, const QWidget& dialog) {
    const QRect frame = dialog.frameGeometry();
    const QRect display = dialog.screen()->geometry();
    std::fprintf(places, "%s %d %d %d %d in %d x %d at %g: %s\n", name.c_str(), frame.x(), frame.y(),
                 frame.width(), frame.height(), display.width(), display.height(), dialog.devicePixelRatio(),
                 display.contains(frame) ? "inside" : "OUTSIDE");
}

// The pixels alone, so that the digest does not depend on how the PNG file was compressed.
void record_digest(const std::string& name, const QPixmap& picture) {
    const QImage pixels = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < pixels.height(); ++y) {
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4));
    }
    std::fprintf(digests, "%s %dx%d %s\n", name.c_str(), pixels.width(), pixels.height(),
                 hash.result().toHex().left(32).constData());
}

struct RoadEnds {};  // thrown by the last step: the window has been seen

Step grab(const std::string& name) {
    return act("grab " + name, [name](ui::Window& window) {
        // The window is drawn on the display before it is grabbed, every time: the text drawn first fills
        // the toolkit's glyph cache, and a grab that came first would smooth the letters a little
        // differently, by the timing alone.
        // It has the focus too, so that the text cursor of its focused field is in the picture.
        // On a display smaller than the design the window on the display is the frame that scales it.
        QWidget* shown = window.top_level();
        if (!QTest::qWaitForWindowExposed(shown) || !QTest::qWaitForWindowActive(shown)) {
            throw std::runtime_error("the window " + name + " never appeared on the display");
        }
        shown->repaint();
        QCoreApplication::processEvents();
        const std::string path = (output_folder / (name + ".png")).string();
        const QPixmap picture = shown->grab();
        if (!picture.save(QString::fromStdString(path))) {
            throw std::runtime_error("could not write " + path);
        }
        record_place(name, *shown);
        record_digest(name, picture);
        std::printf("%s\n", path.c_str());
        ++pictures_taken;
    });
}

Step stop() {
    return act("stop", [](ui::Window&) { throw RoadEnds{}; });
}

template <typename Function>
void take(Function&& window_function, Script script) {
    script.push_back(stop());
    try {
        run_script(std::forward<Function>(window_function), std::move(script));
    } catch (const RoadEnds&) {
    }
}

Blob item_picture(const QColor& colour, const QString& label) {
    QImage picture(406, 406, QImage::Format_RGB888);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.setFont(QFont("Roboto", 40, QFont::Bold));
    painter.drawText(picture.rect(), Qt::AlignCenter, label);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const auto* bytes = reinterpret_cast<const std::byte*>(png.constData());
    return Blob(bytes, bytes + png.size());
}

void prepare_shop() {
    init_storage();
    set_value_setting("Guest Mode Enabled", true);
    append_users("Alice", "Smith", "alice", "secret");
    set_value_table("Users", "Username", std::string("alice"), "Balance", 12.5);
    struct Item {
        const char* name;
        double price;
        std::int64_t stock;
        const char* barcode;
    };
    const Item items[] = {
        {"Cheese Crackers", 1.25, 14, "012345678905"},
        {"Cola 330 ml", 1.50, 24, "036000291452"},
        {"Dark Chocolate Bar", 2.00, 0, nullptr},
        {"Salted Peanuts", 0.95, 9, "042100005264"},
    };
    std::int64_t id = 1;
    for (const Item& item : items) {
        append_items();
        set_value_table("Items", "ID", id, "Name", std::string(item.name));
        set_value_table("Items", "ID", id, "Price", item.price);
        set_value_table("Items", "ID", id, "Stock", item.stock);
        if (item.barcode != nullptr) {
            set_value_table("Items", "ID", id, "Barcode", std::string(item.barcode));
        }
        ++id;
    }
    set_value_table("Items", "ID", std::int64_t{1}, "Image", item_picture(QColor("#b96346"), "CRACKERS"));
    // Two items at or below their reorder level, for the Stock window and the panel's line.
    const struct {
        std::int64_t id;
        std::int64_t level;
        std::int64_t restock_to;
    } levels[] = {{2, 6, 30}, {3, 4, 12}, {4, 10, 24}};
    for (const auto& level : levels) {
        set_value_table("Items", "ID", level.id, "Reorder Level", level.level);
        set_value_table("Items", "ID", level.id, "Restock To", level.restock_to);
    }
}

// A year of sales up to a fixed day, so that the charts look the same on every day they are taken: two
// users buying the four items most days, paying now and then, a refund or two, and a stock count a month.
void prepare_reports() {
    constexpr const char* reports_day = "2027-01-03";
    set_reports_day(std::string(reports_day));
    append_users("Bob", "Jones", "bob", "secret");
    struct Sold {
        std::int64_t item;
        const char* name;
        double price;
        double profit;
    };
    const Sold sold[] = {{1, "Cheese Crackers", 1.25, 0.40},
                         {2, "Cola 330 ml", 1.50, 0.55},
                         {3, "Dark Chocolate Bar", 2.00, 0.80},
                         {4, "Salted Peanuts", 0.95, 0.30}};
    const char* users[] = {"alice", "bob"};
    const char* names[] = {"Alice Smith (alice)", "Bob Jones (bob)"};
    double balances[] = {12.5, 0.0};
    const QDate last = QDate::fromString(QString::fromLatin1(reports_day), Qt::ISODate);
    std::int64_t id = 0;
    Connection connection;
    Transaction transaction(connection);
    // The Stock window's pictures counted a shelf today; the charts show only the counts made here.
    connection.execute(R"sql(DELETE FROM "Stock Counts")sql");
    Statement row = connection.prepare(R"sql(INSERT INTO History ("ID", "Date", "Time", "User", "Mode",
    "Action", "Description", "Total", "Old Balance", "New Balance", "Profit")
    VALUES (?1, ?2, ?3, ?4, 'User', ?5, ?6, ?7, ?8, ?9, ?10))sql");
    const auto write = [&](const std::string& date, int who, const std::string& action,
                           const std::string& description, double total, const Value& profit) {
        const double old_balance = balances[who];
        balances[who] = round_to_cents(old_balance + (action == "Payment" ? total : -total));
        row.bind(1, ++id);
        row.bind(2, date);
        row.bind(3, std::string("12:00:00"));
        row.bind(4, std::string(names[who]));
        row.bind(5, action);
        row.bind(6, description);
        row.bind(7, total);
        row.bind(8, old_balance);
        row.bind(9, balances[who]);
        row.bind(10, profit);
        row.step();
        row.reset();
    };
    for (int back = 364; back >= 0; --back) {
        const std::string date = last.addDays(-back).toString(Qt::ISODate).toStdString();
        const int purchases = (back * 7 + back / 30) % 5 + (back < 90 ? 2 : 0);
        for (int purchase = 0; purchase < purchases; ++purchase) {
            const Sold& item = sold[(back + purchase * 3) % 4];
            const int who = (back + purchase) % 2;
            const std::int64_t quantity = 1 + (back + purchase) % 3;
            write(date, who, "Purchase",
                  std::to_string(quantity) + " x \"" + item.name + "\" for " + convert_money(item.price) +
                      " each",
                  round_to_cents(item.price * static_cast<double>(quantity)),
                  Value{round_to_cents(item.profit * static_cast<double>(quantity))});
            append_purchases(id, {.username = std::string(users[who]), .item_identifier = item.item});
        }
        if (back % 21 == 0) {
            write(date, back % 2, "Payment", "$15.00 added", 15.00, Value{});
        }
        if (back % 30 == 5) {
            Statement count = connection.prepare(R"sql(INSERT INTO "Stock Counts" ("Item ID", "Date", "Time",
    "Expected", "Counted", "Value") VALUES (?1, ?2, '18:00:00', 20, ?3, ?4))sql");
            const std::int64_t missing = back % 4;
            count.bind(1, std::int64_t{1 + back % 4});
            count.bind(2, date);
            count.bind(3, 20 - missing);
            count.bind(4, -0.85 * static_cast<double>(missing));
            count.step();
        }
    }
    transaction.commit();
    set_value_table("Users", "Username", std::string("alice"), "Balance", balances[0]);
    set_value_table("Users", "Username", std::string("bob"), "Balance", balances[1]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    output_folder = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(output_folder);
    places = std::fopen((output_folder / "windows.txt").c_str(), "w");
    digests = std::fopen((output_folder / "pixels.txt").c_str(), "w");
    if (places == nullptr || digests == nullptr) {
        std::fprintf(stderr, "screenshots: cannot write into %s\n", output_folder.c_str());
        return 1;
    }
    choose_display_scale();
    QApplication application(argc, argv);
    // A text cursor that blinks would be in some pictures and not in others, by the time of the grab.
    QApplication::setCursorFlashTime(0);
    // Nor may the pointer rest on a button where a window opens, which would draw it highlighted: it waits
    // in the display's bottom-right corner, beside every window.
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        QCursor::setPos(screen, screen->geometry().bottomRight());
    }
    try {
        load_font(assets::roboto_regular);
        load_font(assets::roboto_bold);
        load_font(assets::roboto_mono_regular);
        set_gui_options();
        drive_on_real_display();
        open_audio_mixer();
        const QTemporaryDir scratch;
        QDir::setCurrent(scratch.path());
        prepare_shop();

        take(window_program_setup_wizard, {
                                              grab("wizard_page_1"),
                                              press(Qt::Key_Return),
                                              grab("wizard_page_2"),
                                              press(Qt::Key_Return),
                                              grab("wizard_page_3"),
                                              press(Qt::Key_Return),
                                              grab("wizard_page_4"),
                                              press(Qt::Key_Return),
                                              grab("popup_confirm_setup"),
                                          });
        take(window_welcome, {grab("welcome"), close_window(), grab("popup_confirm_exit")});
        take(window_welcome, {press(Qt::Key_PageDown), grab("popup_guest_mode_agreement")});
        take(window_welcome, {press(Qt::Key_Return), grab("popup_incomplete_form")});
        take(window_register, {grab("register")});
        take([] { return window_store("alice", Mode::user); },
             {grab("store_user"), click_row(keys::store::table, 0), grab("store_user_item_selected"),
              press(Qt::Key_Return), grab("popup_purchase")});
        take([] { return window_store(std::nullopt, Mode::guest); },
             {press(Qt::Key_Tab), click_row(keys::store::table, 2), grab("store_guest_item_without_image")});
        take([] { return window_store("alice", Mode::admin); }, {grab("store_admin")});
        take([] { return window_profile("alice"); }, {grab("profile")});
        take(window_info,
             {grab("info"), press(Qt::Key_Return), grab("donate"), press(Qt::Key_Return), press(Qt::Key_End),
              press(Qt::Key_End), press(Qt::Key_End), grab("popup_admin_password")});
        take(window_admin_control_panel, {grab("admin_control_panel")});
        take(window_users, {grab("users"), click_row(keys::users::table, 0),
                            pick(keys::users::property, "Locked"), grab("users_selected_locked")});
        take(window_items,
             {grab("items"), click_row(keys::items::table, 0), pick(keys::items::property, "Image"),
              grab("items_selected_image"), click(keys::items::modify), grab("popup_change_image")});
        take(window_stock,
             {grab("stock"), click_row(keys::stock::table, 0), type(keys::stock::quantity, "12"),
              grab("stock_selected"), press(Qt::Key_Return), grab("popup_confirm_receive_stock"),
              press(Qt::Key_Return), grab("popup_stock_received"), press(Qt::Key_Return),
              type(keys::stock::quantity, "10"), press(Qt::Key_End), press(Qt::Key_Return),
              grab("popup_stock_counted"), press(Qt::Key_Return), press(Qt::Key_F6),
              grab("popup_confirm_export_list")});
        take(window_test, {grab("test")});
        take(window_history, {grab("history")});
        take(window_stats, {grab("stats")});
        take(window_event, {grab("event")});
        take(window_settings, {grab("settings")});
        // Made after the windows above, which show the shop as it was.
        const std::string saved = (std::filesystem::path(scratch.path().toStdString()) / "saved").string();
        take([] { return window_profile("alice"); }, {press(Qt::Key_End), grab("popup_no_purchases")});
        prepare_reports();
        take([] { return window_profile("alice"); }, {press(Qt::Key_End), grab("my_purchases")});
        take(window_reports, {grab("reports_sales_weeks"),  press(Qt::Key_Right),
                              grab("reports_sales_months"), press(Qt::Key_2),
                              grab("reports_top_quantity"), press(Qt::Key_3),
                              grab("reports_top_profit"),   press(Qt::Key_4),
                              grab("reports_debt"),         press(Qt::Key_5),
                              grab("reports_losses"),       answer_file_dialog(saved + ".png"),
                              press(Qt::Key_Home),          grab("popup_chart_saved"),
                              press(Qt::Key_Return),        answer_file_dialog(saved + ".csv"),
                              press(Qt::Key_End),           grab("popup_figures_exported"),
                              press(Qt::Key_Return),        answer_file_dialog(saved + "/none/figures.csv"),
                              press(Qt::Key_End),           grab("popup_export_failed"),
                              press(Qt::Key_Return),        answer_file_dialog(saved + "/none/chart.png"),
                              press(Qt::Key_Home),          grab("popup_save_failed")});
        close_audio_mixer();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "screenshots: %s\n", error.what());
        return 1;
    }
    std::fclose(places);
    std::fclose(digests);
    std::printf("%d pictures in %s\n", pictures_taken, output_folder.c_str());
    return 0;
}
