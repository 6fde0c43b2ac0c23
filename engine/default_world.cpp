// The working folder's game data, or the generated world made once in the user's data folder.
#include "engine/default_world.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/user_folders.hpp"
#include "worldgen/worldgen.hpp"

namespace engine {

namespace {

namespace stdfs = std::filesystem;

// Holds an exclusive lock on a file while it lives, so that two first starts do not both write
// the world: the second waits, then finds it written.
class folder_lock {
public:
	explicit folder_lock(stdfs::path const& file) : fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
		if(fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
			::close(fd);
			fd = -1;
		}
	}
	~folder_lock() {
		if(fd >= 0)
			::close(fd); // releases the lock
	}
	folder_lock(folder_lock const&) = delete;
	folder_lock& operator=(folder_lock const&) = delete;
	explicit operator bool() const noexcept {
		return fd >= 0;
	}

private:
	int fd = -1;
};

// What a world was written from: its seed, its size, the program's interface files it copied and
// the generator's code. Empty when those files cannot be read.
std::string world_stamp(default_world const& world, stdfs::path const& interface_folder) {
	auto const digest = worldgen::interface_files_digest(interface_folder);
	if(digest.empty())
		return {};
	return "seed " + std::to_string(world.seed) + " scale " + std::to_string(world.scale) + " interface " + digest + " code " +
			std::string(worldgen::code_digest()) + "\n";
}

stdfs::path stamp_file(stdfs::path const& folder) {
	return folder.string() + ".stamp";
}

// A world is current when it was written from the same files, recorded beside it; a world of an
// older start has no record, or another one.
bool is_current(stdfs::path const& folder, std::string const& stamp) {
	if(!is_game_folder(folder))
		return false;
	std::ifstream in(stamp_file(folder), std::ios::binary);
	std::string const recorded{ std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
	return recorded == stamp;
}

// Writes the world into a side folder and renames it into place, over an older world (which goes
// only once the new one is complete), then records what it was written from; false with the reason.
bool write_world(default_world const& world, stdfs::path const& interface_folder, stdfs::path const& folder,
		std::string const& stamp, std::string& error) {
	std::error_code ec;
	auto const partial = stdfs::path(folder.string() + ".partial");
	auto const old = stdfs::path(folder.string() + ".old");
	stdfs::remove_all(partial, ec); // left by a start that ended while it wrote
	if(!ec)
		stdfs::remove_all(old, ec);
	if(ec) {
		error = "cannot remove " + partial.string() + " or " + old.string() + ": " + ec.message();
		return false;
	}
	if(!worldgen::generate(worldgen::options{ world.seed, world.scale }, interface_folder, partial, error)) {
		stdfs::remove_all(partial, ec);
		return false;
	}
	stdfs::remove(stamp_file(folder), ec);
	if(stdfs::exists(folder, ec))
		stdfs::rename(folder, old, ec);
	if(!ec)
		stdfs::rename(partial, folder, ec);
	if(ec) {
		error = "cannot rename " + partial.string() + " to " + folder.string() + ": " + ec.message();
		stdfs::remove_all(partial, ec);
		return false;
	}
	stdfs::remove_all(old, ec);
	std::ofstream out(stamp_file(folder), std::ios::binary | std::ios::trunc);
	out << stamp;
	out.close();
	// Without the record the next start writes the world again; this one plays it.
	if(!out)
		std::fprintf(stderr, "Cannot write %s: the next start writes the world again\n", stamp_file(folder).c_str());
	return true;
}

} // namespace

bool is_game_folder(stdfs::path const& folder) {
	std::error_code ec;
	if(stdfs::is_directory(folder / "common", ec))
		return true;
	for(auto const& entry : stdfs::directory_iterator(folder, ec)) {
		auto const name = entry.path().filename().string();
		if(name.size() == 6 && entry.is_directory(ec)) {
			bool same = true;
			for(size_t i = 0; i < 6; ++i)
				same = same && (name[i] | 0x20) == "common"[i];
			if(same)
				return true;
		}
	}
	return false;
}

stdfs::path default_world_folder(default_world const& world) {
	auto const data = fs::settings_folder().relative_path;
	if(data.empty())
		return {};
	return stdfs::path(data) / ("generated_world_seed" + std::to_string(world.seed));
}

bool enter_game_folder(default_world const& world) {
	if(is_game_folder("."))
		return true;
	auto const folder = default_world_folder(world);
	if(folder.empty()) {
		std::fputs("No game data in the working folder (no common/), and no user data folder (HOME or XDG_DATA_HOME) "
			"for the generated world: start the engine from a game folder.\n", stderr);
		return false;
	}
	std::error_code ec;
	// The world is written from the program's own interface files, found as its assets are; without
	// them no world can be written, nor one that is there checked.
	auto const interface_folder = worldgen::interface_folder();
	auto const stamp = world_stamp(world, interface_folder);
	if(stamp.empty()) {
		std::fprintf(stderr, "The program's interface files for the generated world could not be read (%s): "
			"reinstall the program, or set BRAMO_ASSETS_DIR to its assets folder.\n",
			interface_folder.empty() ? "no assets folder found" : interface_folder.c_str());
		return false;
	}
	if(!is_current(folder, stamp)) {
		folder_lock const lock(folder.string() + ".lock");
		// Another start may have written it while this one waited for the lock.
		if(!is_current(folder, stamp)) {
			if(is_game_folder(folder))
				std::printf("The generated world in %s was written by an older version: it is written anew\n", folder.c_str());
			std::printf("Generating the world (seed %llu) in %s\xE2\x80\xA6\n", static_cast<unsigned long long>(world.seed),
				folder.c_str());
			std::fflush(stdout);
			std::string error;
			if(!lock || !write_world(world, interface_folder, folder, stamp, error)) {
				std::fprintf(stderr, "The world could not be generated: %s\n",
					lock ? error.c_str() : "its lock file could not be taken");
				return false;
			}
		}
	}
	stdfs::current_path(folder, ec);
	if(ec) {
		std::fprintf(stderr, "Cannot enter %s: %s\n", folder.c_str(), ec.message().c_str());
		return false;
	}
	std::printf("No game data in the working folder (no common/): playing the generated world in %s\n", folder.c_str());
	std::fflush(stdout);
	return true;
}

} // namespace engine
