// The fixture world's interface files, copied into the generated world with the files their sprites
// and models name, the bitmap fonts and the fixture's texts of the keys they name, so that a window
// added to the fixture can be opened (and its texts read) in the generated world too.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <vector>

#include "tools/worldgen/world.hpp"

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

// The file a sprite file names below the fixture ("gfx\\interface\\x.dds"), as written or under the
// other image extensions the texture loader tries; empty when the fixture has none.
std::string named_file(fsys::path const& fixture, std::string relative) {
	for(auto& c : relative)
		if(c == '\\')
			c = '/';
	while(relative.find("//") != std::string::npos)
		relative.replace(relative.find("//"), 2, "/");
	if(fsys::is_regular_file(fixture / relative))
		return relative;
	auto const dot = relative.rfind('.');
	if(dot == std::string::npos)
		return {};
	for(auto const* other : { ".png", ".tga", ".dds" }) {
		auto const candidate = relative.substr(0, dot) + other;
		if(fsys::is_regular_file(fixture / candidate))
			return candidate;
	}
	return {};
}

// The fixture's localisation lines of the keys the interface files name as texts, in the order of
// its table files' names.
bool copy_named_texts(fsys::path const& fixture, std::set<std::string> const& keys, file_set& out, std::string& error) {
	std::error_code ec;
	std::vector<fsys::path> tables;
	for(auto const& e : fsys::directory_iterator(fixture / "localisation", ec))
		if(e.is_regular_file() && e.path().extension() == ".csv")
			tables.push_back(e.path());
	if(ec) {
		error = "cannot read the fixture's localisation folder: " + ec.message();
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

} // namespace

fsys::path default_fixture_world() {
	return fsys::path(WORLDGEN_FIXTURE_WORLD);
}

bool copy_fixture_interface(fsys::path const& fixture, file_set& out, std::string& error) {
	auto const interface_folder = fixture / "interface";
	std::error_code ec;
	fsys::directory_iterator it(interface_folder, ec);
	if(ec) {
		error = "cannot read the fixture's interface folder " + interface_folder.string() + ": " + ec.message();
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
				auto const relative = named_file(fixture, (*m)[1].str());
				if(relative.empty() || out.contains(relative))
					continue;
				if(!read_whole(fixture / relative, out[relative])) {
					error = "cannot read " + (fixture / relative).string();
					return false;
				}
			}
		}
		if(ext == ".gui")
			for(std::sregex_iterator m(bytes.begin(), bytes.end(), text_key), end; m != end; ++m)
				text_keys.insert((*m)[(*m)[1].matched ? 1 : 2].str());
		out["interface/" + e.path().filename().string()] = std::move(bytes);
	}
	// The bitmap fonts the GUI files name by their font names (the tooltips' among them).
	auto const fonts_folder = fixture / "gfx" / "fonts";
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
	return copy_named_texts(fixture, text_keys, out, error);
}

} // namespace worldgen
