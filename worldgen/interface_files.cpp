// The program's own interface files (its assets' world_interface/), copied into the generated world
// with the files their sprites and models name, the bitmap fonts and the texts of the keys they
// name. The tests' fixture world is assembled from the same files, so that a window added there can
// be opened (and its texts read) in the generated world too.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <vector>

#include "platform/file_system.hpp"
#include "worldgen/world.hpp"

namespace worldgen {

namespace {

namespace fsys = std::filesystem;

bool read_whole(fsys::path const& path, std::string& bytes) {
	std::ifstream in(path, std::ios::binary);
	if(!in)
		return false;
	bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	return !in.bad();
}

// The file a sprite file names below the folder ("gfx\\interface\\x.dds"), as written or under the
// other image extensions the texture loader tries; empty when the folder has none.
std::string named_file(fsys::path const& from, std::string relative) {
	for(auto& c : relative)
		if(c == '\\')
			c = '/';
	while(relative.find("//") != std::string::npos)
		relative.replace(relative.find("//"), 2, "/");
	if(fsys::is_regular_file(from / relative))
		return relative;
	auto const dot = relative.rfind('.');
	if(dot == std::string::npos)
		return {};
	for(auto const* other : { ".png", ".tga", ".dds" }) {
		auto const candidate = relative.substr(0, dot) + other;
		if(fsys::is_regular_file(from / candidate))
			return candidate;
	}
	return {};
}

// The folder's localisation lines of the keys the interface files name as texts, in the order of
// its table files' names.
bool copy_named_texts(fsys::path const& from, std::set<std::string> const& keys, file_set& out, std::string& error) {
	std::error_code ec;
	std::vector<fsys::path> tables;
	for(auto const& e : fsys::directory_iterator(from / "localisation", ec))
		if(e.is_regular_file() && e.path().extension() == ".csv")
			tables.push_back(e.path());
	if(ec) {
		error = "cannot read the localisation folder of " + from.string() + ": " + ec.message();
		return false;
	}
	std::sort(tables.begin(), tables.end());
	std::string copied;
	for(auto const& path : tables) {
		std::string bytes;
		if(!read_whole(path, bytes)) {
			error = "cannot read " + path.string();
			return false;
		}
		for(size_t at = 0; at < bytes.size();) {
			size_t const end = std::min(bytes.find('\n', at), bytes.size());
			std::string line = bytes.substr(at, end - at);
			at = end + 1;
			if(!line.empty() && line.back() == '\r')
				line.pop_back();
			if(keys.contains(line.substr(0, line.find(';'))))
				copied += line + "\r\n";
		}
	}
	out["localisation/interface.csv"] = copied;
	return true;
}

// Sets the first `key = { x = .. y = .. }` of the definition named `name` (its own, before any
// child's) to (x, y); nothing when the name or the key is not there.
void set_pair(std::string& gui, std::string_view name, std::string_view key, int32_t x, int32_t y) {
	auto const at = gui.find("name = \"" + std::string(name) + "\"");
	if(at == std::string::npos)
		return;
	auto const from = gui.find(std::string(key) + " = {", at);
	auto const to = from == std::string::npos ? std::string::npos : gui.find('}', from);
	if(to == std::string::npos)
		return;
	gui.replace(from, to + 1 - from, std::string(key) + " = { x = " + std::to_string(x) + " y = " + std::to_string(y) + " }");
}

// The most technologies any folder holds, counted from the technology files written so far.
int32_t most_technologies_a_folder(file_set const& out) {
	std::map<std::string, int32_t> per_folder;
	std::regex const area("\\barea = (\\w+)");
	for(auto const& [path, text] : out) {
		if(!path.starts_with("technologies/"))
			continue;
		for(std::sregex_iterator m(text.begin(), text.end(), area), end; m != end; ++m)
			++per_folder[(*m)[1].str()];
	}
	int32_t most = 0;
	for(auto const& [folder, count] : per_folder)
		most = std::max(most, count);
	return most;
}

// The fixture's technology window has room for six technologies a folder above its detail panel and
// for a few lines of effects in it; a generated world's folders hold more, and its effects are longer. The columns' rows close up where they must and the detail
// panel, the invention list and the window move down below the longest column, so that nothing of
// the panel lies under a technology.
void fit_technology_window(std::string& gui, int32_t most) {
	constexpr int32_t columns_top = 140 + 28; // the group offset and the first technology's
	constexpr int32_t window_top = 84; // the window's position below the top bar's tabs
	constexpr int32_t screen_height = 768;
	// A generated technology's effects take more lines than the fixture's: the effect text grows
	// down to the panel's invention list, which moves below it.
	int32_t panel_height = 290;
	auto fit_panel = [&] {
		set_pair(gui, "selected_tech_window", "size", 560, panel_height);
		set_pair(gui, "panel_bg", "size", 560, panel_height);
		// The effect text stands down to the invention list, 114 pixels above the panel's bottom:
		// the window makes its box 2 x (height - 12) high.
		set_pair(gui, "effect", "size", 310, (panel_height - 114) / 2 + 12);
		set_pair(gui, "inventions", "position", 10, panel_height - 78);
		set_pair(gui, "inventions", "size", 540, 72);
	};
	int32_t row = 26;
	auto panel_top = [&] { return columns_top + row * most + 8; };
	if(panel_top() <= 330) {
		// The taller panel still fits the window below the fixture's columns.
		fit_panel();
		set_pair(gui, "country_technology", "size", 900, 330 + panel_height + 10);
		set_pair(gui, "main_bg", "size", 900, 330 + panel_height + 10);
		return;
	}
	// Past the screen's bottom the rows close up to 20 pixels, then the panel gives up room down to
	// 230 pixels, and only then do the rows close up further.
	int32_t const room = screen_height - 8 - window_top - (columns_top + 8 + 10);
	if(window_top + panel_top() + panel_height + 10 > screen_height - 8) {
		row = 20;
		panel_height = std::clamp(room - row * most, 230, panel_height);
		if(row * most + panel_height > room)
			row = std::max(16, (room - panel_height) / most);
	}
	fit_panel();
	int32_t const top = panel_top();
	int32_t const height = top + panel_height + 10;
	set_pair(gui, "country_technology", "size", 900, height);
	set_pair(gui, "main_bg", "size", 900, height);
	set_pair(gui, "selected_tech_window", "position", 20, top);
	set_pair(gui, "sort_by_type", "position", 600, top);
	set_pair(gui, "sort_by_name", "position", 690, top);
	set_pair(gui, "sort_by_percent", "position", 780, top);
	// The window's own invention list, after the panel's of the same name.
	auto const panel_end = gui.find("name = \"sort_by_type\"");
	if(panel_end != std::string::npos) {
		std::string tail = gui.substr(panel_end);
		set_pair(tail, "inventions", "position", 600, top + 30);
		set_pair(tail, "inventions", "size", 280, panel_height - 30);
		gui.replace(panel_end, std::string::npos, tail);
	}
	set_pair(gui, "tech_window", "size", 170, row);
	set_pair(gui, "start_research", "size", 165, row - 2);
	// The name's glyphs, 16 pixels from the top of its line to its descenders, stay on the button.
	set_pair(gui, "tech_name", "position", 6, std::clamp((row - 2 - 16) / 2, 0, 4));
}

} // namespace

fsys::path interface_folder() {
	auto const assets = fs::find_program_assets_folder({});
	if(assets.empty())
		return {};
	return fsys::path(assets) / "world_interface";
}

std::string interface_files_digest(fsys::path const& from) {
	// Every file of the folders the copy reads, by path in a total order.
	std::vector<std::pair<std::string, fsys::path>> files;
	std::error_code ec;
	for(auto const* folder : { "interface", "gfx", "localisation" }) {
		for(fsys::recursive_directory_iterator it(from / folder, ec), end; !ec && it != end; it.increment(ec))
			if(it->is_regular_file(ec))
				files.emplace_back(fsys::relative(it->path(), from, ec).generic_string(), it->path());
		if(ec)
			return {};
	}
	std::sort(files.begin(), files.end());
	// 64-bit FNV-1a over each path, its length and its bytes.
	uint64_t h = 0xcbf29ce484222325ull;
	auto const add = [&h](std::string_view bytes) {
		for(unsigned char const c : bytes)
			h = (h ^ c) * 0x100000001b3ull;
	};
	std::string bytes;
	for(auto const& [relative, path] : files) {
		if(!read_whole(path, bytes))
			return {};
		add(relative);
		add(std::string_view("\0", 1));
		add(std::to_string(bytes.size()));
		add(bytes);
	}
	char hex[17];
	std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
	return hex;
}

std::string_view code_digest() noexcept {
	return WORLDGEN_CODE_DIGEST;
}

bool copy_interface(fsys::path const& from, file_set& out, std::string& error) {
	auto const gui_folder = from / "interface";
	std::error_code ec;
	fsys::directory_iterator it(gui_folder, ec);
	if(ec) {
		error = "cannot read the interface folder " + gui_folder.string() + ": " + ec.message();
		return false;
	}
	std::regex const named("\"(gfx\\\\[^\"]+)\"");
	std::regex const text_key("\\b(?:text|buttonText)\\s*=\\s*(?:\"([^\"]*)\"|([^\\s\"}]+))");
	std::set<std::string> text_keys;
	for(auto const& e : it) {
		auto const ext = e.path().extension();
		if(!e.is_regular_file() || (ext != ".gui" && ext != ".gfx"))
			continue;
		std::string bytes;
		if(!read_whole(e.path(), bytes)) {
			error = "cannot read " + e.path().string();
			return false;
		}
		if(ext == ".gfx") {
			for(std::sregex_iterator m(bytes.begin(), bytes.end(), named), end; m != end; ++m) {
				auto const relative = named_file(from, (*m)[1].str());
				if(relative.empty() || out.contains(relative))
					continue;
				if(!read_whole(from / relative, out[relative])) {
					error = "cannot read " + (from / relative).string();
					return false;
				}
			}
		}
		if(ext == ".gui")
			for(std::sregex_iterator m(bytes.begin(), bytes.end(), text_key), end; m != end; ++m)
				text_keys.insert((*m)[(*m)[1].matched ? 1 : 2].str());
		if(e.path().filename() == "windows_technology.gui")
			fit_technology_window(bytes, most_technologies_a_folder(out));
		out["interface/" + e.path().filename().string()] = std::move(bytes);
	}
	// The bitmap fonts the GUI files name by their font names (the tooltips' among them).
	auto const fonts_folder = from / "gfx" / "fonts";
	for(auto const& e : fsys::directory_iterator(fonts_folder, ec)) {
		auto const ext = e.path().extension();
		if(!e.is_regular_file() || (ext != ".fnt" && ext != ".tga"))
			continue;
		auto const relative = "gfx/fonts/" + e.path().filename().string();
		if(!read_whole(e.path(), out[relative])) {
			error = "cannot read " + e.path().string();
			return false;
		}
	}
	return copy_named_texts(from, text_keys, out, error);
}

} // namespace worldgen
