// The front end's save list: items from save headers (hostile ones refused or held in range), the
// order of bookmarks and saves, the saves folder of a built fixture world and the choice of a row.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/fuzzy_match.hpp"
#include "core/make_state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/frontend/save_list.hpp"
#include "gui/windows/messages/message_log.hpp"
#include "network/save_stream.hpp"
#include "serialization/file_headers.hpp"
#include "tests/support/window_world.hpp"
#include "text/names.hpp"

namespace save_list_test {

namespace {

sys::save_header header_for(sys::state const& s, uint64_t timestamp) {
	sys::save_header h;
	std::memcpy(h.checksum.data, s.scenario_checksum.data(), sizeof(h.checksum.data));
	h.timestamp = timestamp;
	h.date = 5;
	h.tag = 1;
	h.government = 1;
	return h;
}
std::vector<uint8_t> file_of(sys::save_header const& h) {
	std::vector<uint8_t> out;
	uint8_t const section[4] = {1, 2, 3, 4};
	EXPECT_TRUE(sys::build_save_file(h, section, sizeof(section), out));
	return out;
}

TEST(save_list, hostile_headers_are_refused_or_held_in_range) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const good = file_of(header_for(s, 10));
	auto const item = ui::read_save_item(s, "a.bin", good.data(), good.size(), good.size());
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->timestamp, 10u);
	EXPECT_EQ(item->identity, dcon::national_identity_id(uint16_t(1)));
	EXPECT_EQ(item->date, sys::date(5));
	// Too short, another scenario, ids past their tables, a name without its end.
	EXPECT_EQ(ui::read_save_item(s, "b.bin", good.data(), 124, 124), nullptr);
	auto other = header_for(s, 10);
	other.checksum.data[0] ^= 1;
	auto const foreign = file_of(other);
	EXPECT_EQ(ui::read_save_item(s, "c.bin", foreign.data(), foreign.size(), foreign.size()), nullptr);
	auto wild = header_for(s, 10);
	wild.tag = 0xFFFF;
	wild.government = 0xFF;
	std::memset(wild.name, 'x', sizeof(wild.name));
	auto const wild_file = file_of(wild);
	auto const held = ui::read_save_item(s, "d.bin", wild_file.data(), wild_file.size(), wild_file.size());
	ASSERT_NE(held, nullptr);
	EXPECT_FALSE(held->identity);
	EXPECT_FALSE(held->government);
	EXPECT_EQ(held->name, std::string(32, 'x'));
	EXPECT_EQ(ui::read_save_item(s, "e.bin", nullptr, 0, 0), nullptr);
}

// Bookmarks by game date, earliest first, whatever their time stamps say (two of the same date keep
// the order given); then the saves, newest first.
TEST(save_list, the_new_game_first_then_bookmarks_by_date_then_saves_newest_first) {
	auto item = [](std::string name, uint64_t t, uint32_t date) {
		auto i = std::make_shared<ui::save_game_item>();
		i->file_name = std::move(name);
		i->timestamp = t;
		i->date = sys::date(date);
		return ui::save_game_ref(i);
	};
	auto fresh = std::make_shared<ui::save_game_item>();
	fresh->is_new_game = true;
	// As a mod's bookmarks file holds them: 1822, 1861, 1836 after the start of 1815 (the new game).
	std::vector<ui::save_game_ref> items = {fresh, item("s1.bin", 5, 900), item("bookmark_1822.bin", 1, 2557),
		item("Bookmark_b.bin", 9, 1), item("bookmark_1861.bin", 4, 16802), item("s2.bin", 7, 100),
		item("bookmark_1836.bin", 3, 7670), item("bookmark_1836_too.bin", 8, 7670), item("s3.bin", 2, 5000)};
	ui::sort_save_items(items);
	std::vector<std::string> names;
	for(auto const& i : items)
		names.push_back(i->file_name);
	EXPECT_EQ(names, (std::vector<std::string>{"", "bookmark_1822.bin", "bookmark_1836.bin", "bookmark_1836_too.bin",
		"bookmark_1861.bin", "Bookmark_b.bin", "s2.bin", "s1.bin", "s3.bin"}));
	EXPECT_TRUE(items[0]->is_new_game);
}

TEST(save_list, the_saves_folder_lists_its_saves_of_this_scenario_and_a_choice_requests_the_load) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const folder = w.home.saves();
	std::filesystem::create_directories(folder);
	auto write = [&](std::string const& name, std::vector<uint8_t> const& bytes) {
		std::ofstream out(folder / name, std::ios::binary);
		out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
	};
	write("zz_older.bin", file_of(header_for(s, 100)));
	write("zz_newer.bin", file_of(header_for(s, 200)));
	write("zz_damaged.bin", std::vector<uint8_t>(60, 0xAB));
	auto other = header_for(s, 300);
	other.checksum.data[3] ^= 0x40;
	write("zz_other.bin", file_of(other));
	auto const items = ui::list_save_games(s);
	ASSERT_GE(items.size(), 3u);
	EXPECT_TRUE(items[0]->is_new_game);
	std::vector<std::string> ours;
	for(auto const& i : items)
		if(i->file_name.starts_with("zz_"))
			ours.push_back(i->file_name);
	EXPECT_EQ(ours, (std::vector<std::string>{"zz_newer.bin", "zz_older.bin"}));
	// The loaded save is not chosen again; another is queued once, and nothing more while it waits.
	s.loaded_save_file = "zz_newer.bin";
	ui::save_game_item const* newer = nullptr;
	ui::save_game_item const* older = nullptr;
	for(auto const& i : items) {
		if(i->file_name == "zz_newer.bin")
			newer = i.get();
		if(i->file_name == "zz_older.bin")
			older = i.get();
	}
	ASSERT_NE(newer, nullptr);
	ASSERT_NE(older, nullptr);
	auto* log = dynamic_cast<ui::message_log_window*>(ui::make_window(s, ui::window_id::message_log, *s.ui_data.root, true));
	ASSERT_NE(log, nullptr);
	log->append(s, notification::message{});
	EXPECT_FALSE(ui::choose_save(s, *newer));
	EXPECT_EQ(log->entries.size(), 1u) << "nothing requested, nothing emptied";
	EXPECT_TRUE(ui::choose_save(s, *older));
	EXPECT_EQ(log->entries.size(), 1u) << "the game goes only once the load has replaced it";
	EXPECT_FALSE(ui::choose_save(s, *items[0])) << "a load is already queued";
}

// A valid save under a name that is not plain ASCII (bytes FF FE C0, no UTF-8) cannot be offered: it is
// named on standard error, once however often the list is read.
TEST(save_list, a_save_whose_name_is_not_plain_ascii_is_named_once_on_standard_error) {
	test_support::temp_home home;
	auto s = sys::make_state();
	s->scenario_checksum.fill(3);
	auto const folder = home.saves();
	std::filesystem::create_directories(folder);
	auto const bytes = file_of(header_for(*s, 100));
	for(std::string const name : { "plain.bin", "\xFF\xFE\xC0.bin" }) {
		std::ofstream out(folder / name, std::ios::binary);
		out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
	}
	testing::internal::CaptureStderr();
	auto const items = ui::list_save_games(*s);
	auto const again = ui::list_save_games(*s);
	auto const written = testing::internal::GetCapturedStderr();
	ASSERT_EQ(items.size(), 2u);
	EXPECT_EQ(items[1]->file_name, "plain.bin");
	EXPECT_EQ(again.size(), 2u);
	std::string const line = "Save file \\xFF\\xFE\\xC0.bin is not listed: its name is not plain ASCII\n";
	EXPECT_EQ(written, line);
}

dcon::government_type_id government_named(sys::state const& s, std::string_view name) {
	for(auto g : s.container.government_type_range())
		if(s.to_string_view(s.container.government_type.name[g]) == name)
			return g;
	return {};
}

// A save's title: the identity's name under the save's government where the localisation names
// it, else the name the identity's holder goes by now. The test gives the texts: "Arnland" for the
// identity, "ARN_republic" and later "ARN_absolute_monarchy"; no other government's name has one.
TEST(save_list, a_title_is_the_government_name_only_where_it_is_localised) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const arn = console::identity_with_tag(s, "ARN");
	ASSERT_TRUE(arn);
	auto const holder = c.identity_holder.nation[arn];
	ASSERT_TRUE(holder);
	auto const republic = government_named(s, "republic");
	auto const constitutional = government_named(s, "constitutional_monarchy");
	auto const absolute = government_named(s, "absolute_monarchy");
	ASSERT_TRUE(republic && constitutional && absolute);
	s.set_localised_text(c.national_identity.name[arn], s.add_locale_data_utf8("Arnland"));
	s.set_localised_text(s.find_key("ARN_republic"), s.add_locale_data_utf8("Arnish Republic"));
	// The holder is not a republic here, so its own name stays "Arnland" until the last row.
	c.nation.government_type[holder] = constitutional;

	auto const row_id = ui::find_definition_by_name(s, "bramo_savegameentry");
	ASSERT_TRUE(row_id);
	auto row = ui::make_element<ui::save_game_row>(s, row_id);
	ASSERT_TRUE(row);
	auto* title = dynamic_cast<ui::save_game_title_text*>(row->find_child_by_name(s, "title"));
	ASSERT_NE(title, nullptr);
	struct case_t {
		char const* what;
		dcon::government_type_id government;
		char const* localise_absolute; // a text for "ARN_absolute_monarchy" given before the row, or null
		char const* expect;
	};
	case_t const cases[] = {
		{"the save's government is localised", republic, nullptr, "Arnish Republic"},
		{"the save's government has no text", constitutional, nullptr, "Arnland"},
		{"no government in the header", dcon::government_type_id{}, nullptr, "Arnland"},
		{"the holder's own government is localised", constitutional, "Kingdom of Arnland", "Kingdom of Arnland"},
	};
	for(auto const& k : cases) {
		if(k.localise_absolute) {
			s.set_localised_text(s.find_key("ARN_absolute_monarchy"), s.add_locale_data_utf8(k.localise_absolute));
			c.nation.government_type[holder] = absolute;
		}
		auto item = std::make_shared<ui::save_game_item>();
		item->file_name = "a.bin";
		item->identity = arn;
		item->government = k.government;
		ui::typed_payload fresh{ui::new_row_content<ui::save_game_ref>{item}};
		ASSERT_EQ(row->on_message(s, fresh), ui::message_result::consumed);
		EXPECT_EQ(title->text, k.expect) << k.what;
	}
}

// A save with no player (every nation played by the computer) stores identity 0: its row shows the
// rebels' flag, as for any save of a missing identity, but its title names no nation.
TEST(save_list, a_save_without_a_player_shows_the_rebel_flag_and_names_no_nation) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const rebels = s.national_definitions.rebel_id;
	ASSERT_TRUE(rebels);
	ASSERT_FALSE(text::key_to_plain_string(s, s.container.national_identity.name[rebels]).empty())
		<< "the rebels have a name a title could show";
	auto const row_id = ui::find_definition_by_name(s, "bramo_savegameentry");
	ASSERT_TRUE(row_id);
	auto row = ui::make_element<ui::save_game_row>(s, row_id);
	ASSERT_TRUE(row);
	auto* title = dynamic_cast<ui::save_game_title_text*>(row->find_child_by_name(s, "title"));
	auto* flag = dynamic_cast<ui::save_game_flag*>(row->find_child_by_name(s, "shield"));
	ASSERT_TRUE(title && flag);
	for(auto const government : {dcon::government_type_id{}, government_named(s, "republic")}) {
		auto item = std::make_shared<ui::save_game_item>();
		item->file_name = "headless.bin";
		item->date = sys::date(40);
		item->government = government;
		ui::typed_payload fresh{ui::new_row_content<ui::save_game_ref>{item}};
		ASSERT_EQ(row->on_message(s, fresh), ui::message_result::consumed);
		EXPECT_EQ(title->text, "") << government.index();
		EXPECT_TRUE(flag->draws) << government.index();
	}
}

} // namespace

} // namespace save_list_test
