#include "gui/windows/units/army_templates.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/state.hpp"
#include "platform/file_system.hpp"
#include "platform/user_folders.hpp"

namespace ui {

std::vector<army_template> read_army_templates(std::span<uint8_t const> bytes) {
	size_t const n = std::min(bytes.size() / sizeof(army_template), army_template_file_limit);
	std::vector<army_template> out(n);
	if(n)
		std::memcpy(out.data(), bytes.data(), n * sizeof(army_template));
	return out;
}

void load_army_templates(sys::state& s, std::vector<army_template>& store) {
	// The scenario's name names the file: never a path out of the templates folder.
	if(!fs::is_safe_file_name(s.loaded_scenario_file))
		return;
	auto const file = fs::open_file(fs::templates_folder(), s.loaded_scenario_file);
	if(!file)
		return;
	auto const bytes = file->contents();
	if(bytes.file_size == 0)
		return;
	store = read_army_templates(std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(bytes.data), bytes.file_size));
}

bool write_army_templates(sys::state const& s, std::vector<army_template> const& store) {
	bool const written = !s.loaded_scenario_file.empty() &&
		fs::write_file(fs::templates_folder(), s.loaded_scenario_file, reinterpret_cast<char const*>(store.data()),
			uint32_t(std::min(store.size(), army_template_file_limit) * sizeof(army_template)));
	if(!written)
		std::fprintf(stderr, "the army templates could not be written\n");
	return written;
}

dcon::nation_id army_template_nation(sys::state const& s, army_template const& t) noexcept {
	auto const n = dcon::nation_id(uint16_t(t.nation_low | (t.nation_high << 8)));
	return n && s.container.nation_is_valid(n) ? n : dcon::nation_id{};
}

uint8_t army_template_count(sys::state const& s, army_template const& t, dcon::unit_type_id u) noexcept {
	size_t const types = std::min(army_template::max_unit_types, s.military_definitions.unit_definitions.size());
	return u && size_t(u.index()) < types ? t.counts[size_t(u.index())] : uint8_t(0);
}

void save_army_template(std::vector<army_template>& store, army_template current, dcon::nation_id saver) {
	current.nation_low = uint8_t(saver.value & 0xFF);
	current.nation_high = uint8_t(saver.value >> 8);
	for(auto& t : store) {
		if(t.name == current.name) {
			t = current;
			return;
		}
	}
	if(store.size() < army_template_file_limit)
		store.push_back(current);
}

void remove_army_template(std::vector<army_template>& store, army_template const& current) {
	auto const found = std::find_if(store.begin(), store.end(), [&](army_template const& t) { return t.name == current.name; });
	if(found != store.end())
		store.erase(found);
}

void set_army_template_name(army_template& t, std::string_view text) {
	auto const blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
	while(!text.empty() && blank(text.front()))
		text.remove_prefix(1);
	while(!text.empty() && blank(text.back()))
		text.remove_suffix(1);
	t.name.fill(uint8_t(' '));
	std::memcpy(t.name.data(), text.data(), std::min(text.size(), army_template::name_size));
}

army_template new_army_template() {
	army_template t{};
	t.name.fill(uint8_t(' '));
	return t;
}

} // namespace ui
