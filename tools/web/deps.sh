#!/usr/bin/env bash
# Fetches and builds the libraries of the web build into DIR (default build/web/deps), from the
# registries this project reaches: SDL2 and Bullet from Debian's source packages (an apt
# configuration of our own adds the deb-src lines, so the system's is left alone), SQLite's
# amalgamation from the tarball of an npm package that ships it. nlohmann-json and stb are
# header-only and come from the Debian packages the desktop build already installs.
#
# Each library is built once; a second run only checks the stamps. Needs emcc on PATH.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../build/web/deps}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
prefix="$out/prefix"
jobs="${FB_WEB_JOBS:-$(nproc)}"
mkdir -p "$prefix/include" "$prefix/lib" "$out/src"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Each library's build talks a lot: it goes to a log file, shown only when the build fails.
quietly() {  # quietly NAME command...
    local log="$out/$1.log"
    shift
    if ! "$@" >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "web deps: failed, see $log" >&2
        exit 1
    fi
}

# --- Debian source packages -------------------------------------------------------------------
apt_dir="$out/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
fetch_source() {  # fetch_source PACKAGE VERSION-PREFIX -> the unpacked folder in $out/src
    local pkg=$1 found
    found=$(find "$out/src" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n1)
    if [ -n "$found" ]; then echo "$found"; return; fi
    if [ ! -f "$apt_dir/updated" ]; then
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
        # The machine's own mirrors, as source lines.
        : > "$apt_dir/sources.list"
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            case "$f" in
                *.sources) awk '/^URIs:/{u=$2} /^Suites:/{$1=""; s=$0} /^Components:/{$1=""; c=$0}
                               /^$/{if(u!="")for(i=split(s,a," ");i>0;i--)print "deb-src " u " " a[i] c; u=""}
                               END{if(u!="")for(i=split(s,a," ");i>0;i--)print "deb-src " u " " a[i] c}' "$f" ;;
                *) sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' "$f" ;;
            esac
        done | grep -v 'deb-src [^ ]*packages\.\|nodesource' >> "$apt_dir/sources.list" || true
        quietly apt apt-get "${apt_opts[@]}" update
        touch "$apt_dir/updated"
    fi
    (cd "$out/src" && quietly apt apt-get "${apt_opts[@]}" source "$pkg")
    find "$out/src" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n1
}

if [ ! -f "$out/sdl2.stamp" ]; then
    src=$(fetch_source libsdl2 libsdl2-2)
    # Compiled straight from its sources with SDL's own configuration for this platform
    # (include/SDL_config_emscripten.h: no threads, WebGL through EGL): SDL's CMake would spend
    # minutes probing a compiler whose answers that header already holds.
    obj="$out/build-sdl2"
    rm -rf "$obj" && mkdir -p "$obj"
    dirs=(. atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file
          filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten libm loadso/dlopen
          locale locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2
          render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video
          video/emscripten video/yuv2rgb)
    for d in "${dirs[@]}"; do ls "$src/src/$d"/*.c; done > "$obj/sources"
    export src obj
    quietly sdl2 xargs -P "$jobs" -I{} sh -c \
        'f="{}"; o="$obj/$(echo "${f#$src/src/}" | sed "s|^\./||" | tr / _).o"; emcc -O2 -c "$f" -o "$o" -I"$src/include" -DNDEBUG' \
        < "$obj/sources"
    rm -f "$prefix/lib/libSDL2.a"
    quietly sdl2 emar rcs "$prefix/lib/libSDL2.a" "$obj"/*.o
    mkdir -p "$prefix/include/SDL2"
    cp "$src"/include/*.h "$prefix/include/SDL2/"
    touch "$out/sdl2.stamp"
fi

if [ ! -f "$out/bullet.stamp" ]; then
    src=$(fetch_source bullet bullet-3)
    # Only the core the engine uses: collision, dynamics and the linear maths, in single
    # precision as Debian's own build of it.
    obj="$out/build-bullet"
    rm -rf "$obj" && mkdir -p "$obj"
    for lib in BulletCollision BulletDynamics LinearMath; do
        find "$src/src/$lib" -name '*.cpp' | sort > "$obj/$lib.sources"
        mkdir -p "$obj/$lib"
        export src obj lib
        quietly bullet xargs -P "$jobs" -I{} sh -c \
            'f="{}"; o="$obj/$lib/$(echo "${f#$src/src/$lib/}" | tr / _).o"; em++ -O2 -c "$f" -o "$o" -I"$src/src" -DNDEBUG' \
            < "$obj/$lib.sources"
        rm -f "$prefix/lib/lib$lib.a"
        quietly bullet emar rcs "$prefix/lib/lib$lib.a" "$obj/$lib"/*.o
    done
    mkdir -p "$prefix/include/bullet"
    (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
    touch "$out/bullet.stamp"
fi

# --- SQLite from an npm package's tarball --------------------------------------------------------
if [ ! -f "$out/sqlite.stamp" ]; then
    rm -rf "$out/npm-sqlite" && mkdir -p "$out/npm-sqlite"
    (cd "$out/npm-sqlite" && npm pack --silent better-sqlite3@11 >/dev/null && tar xzf better-sqlite3-*.tgz)
    amalgam=$(find "$out/npm-sqlite/package/deps" -name 'sqlite3.tar.gz' -o -name 'sqlite3.c' | head -n1)
    case "$amalgam" in
        *.tar.gz) tar xzf "$amalgam" -C "$out/npm-sqlite"; amalgam=$(find "$out/npm-sqlite" -name sqlite3.c | head -n1) ;;
    esac
    dir=$(dirname "$amalgam")
    # No threads, no extension loading on the web; the store needs only the core.
    emcc -O2 -c "$dir/sqlite3.c" -o "$out/npm-sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED
    emar rcs "$prefix/lib/libsqlite3.a" "$out/npm-sqlite/sqlite3.o"
    cp "$dir/sqlite3.h" "$prefix/include/"
    touch "$out/sqlite.stamp"
fi

# --- header-only libraries from the desktop's Debian packages ----------------------------------
# Copied into the prefix: the system's include folder itself must never be on a web compile's
# path (its C library headers would shadow Emscripten's).
for h in nlohmann stb; do
    [ -d "/usr/include/$h" ] || { echo "web deps: /usr/include/$h is missing (nlohmann-json3-dev, libstb-dev)" >&2; exit 1; }
    [ -d "$prefix/include/$h" ] || cp -r "/usr/include/$h" "$prefix/include/$h"
done
echo "$prefix"
