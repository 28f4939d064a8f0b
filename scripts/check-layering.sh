#!/usr/bin/env bash
# Game code reaches the engine only through platform/ headers: third-party engine
# headers (Bullet, SDL, GL, OpenAL, SQLite, FreeType) may appear only in backend folders.
set -u
root=${1:-.}
bad=$(grep -rnE '#include\s*[<"](bullet/|Bullet|btBullet|LinearMath/|BulletCollision/|BulletDynamics/|SDL|GL/|EGL/|epoxy/|AL/|sqlite3|ft2build|freetype)' \
  "$root/src" --include='*.h' --include='*.cpp' |
  grep -vE "^$root/src/platform/(bullet|gl|openal|sqlite|sdl|text)/" || true)
if [ -n "$bad" ]; then
  echo "Third-party engine headers outside platform backends:"; echo "$bad"; exit 1
fi
echo "layering ok"
