// The fixture world's interface files, copied into the generated world with the files their sprites
// and models name and the bitmap fonts, so that a window added to the fixture can be opened (and its
// texts read) in the generated world too.
#include <fstream>
#include <iterator>
#include <regex>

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
	return true;
}

} // namespace worldgen
