#!/usr/bin/env bash
# Rebuilds the embedded font files in this folder from the public JetBrains Mono
# and Space Grotesk releases (SIL Open Font License). Needs npm and fontTools
# (Debian: python3-fonttools); the build itself needs neither, the subsets are
# committed.
#   resources/fonts/make-subsets.sh [folder holding an earlier npm install]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

src="${1:-}"
if [ -z "$src" ]; then
    src="$(mktemp -d)"
    trap 'rm -rf "$src"' EXIT
    # The packages' 0.4.1 releases carry JetBrains Mono 2.211 and Space Grotesk 2.000.
    (cd "$src" && npm init -y >/dev/null && npm install --no-audit --no-fund --silent \
        @expo-google-fonts/jetbrains-mono@0.4.1 @expo-google-fonts/space-grotesk@0.4.1)
fi
fonts="$src/node_modules/@expo-google-fonts"

if command -v pyftsubset >/dev/null 2>&1; then
    subset=(pyftsubset)
else
    subset=(/usr/bin/python3 -m fontTools.subset)
fi

common="U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-2019,U+201C-201D,U+2022,U+2026,U+2039-203A,U+2122,U+2190-2199,U+2212,U+2248,U+2260"
mono="$common,U+21E7,U+2304,U+25B6,U+25BE,U+25C6"
# Arrows the regular face uses for key hints; a release that lacks some of them
# simply leaves them out.
regular="$mono,U+219D-219E,U+21A0,U+21A2-21A3,U+21A5-21A7,U+21A9-21AA,U+21AD,U+21BE,U+21C9,U+21D0-21D4,U+21DB,U+21DE-21DF,U+21E5,U+21E8,U+21EA"

cut() {
    "${subset[@]}" "$1" --unicodes="$2" --output-file="$here/$3" --layout-features='*' --no-hinting --name-IDs='*'
}

cut "$fonts/jetbrains-mono/400Regular/JetBrainsMono_400Regular.ttf"      "$regular" JetBrainsMono-Regular.ttf
cut "$fonts/jetbrains-mono/500Medium/JetBrainsMono_500Medium.ttf"        "$mono"    JetBrainsMono-Medium.ttf
cut "$fonts/jetbrains-mono/700Bold/JetBrainsMono_700Bold.ttf"            "$mono"    JetBrainsMono-Bold.ttf
cut "$fonts/jetbrains-mono/800ExtraBold/JetBrainsMono_800ExtraBold.ttf"  "$mono"    JetBrainsMono-ExtraBold.ttf
cut "$fonts/space-grotesk/500Medium/SpaceGrotesk_500Medium.ttf"          "$common"  SpaceGrotesk-Medium.ttf
cut "$fonts/space-grotesk/700Bold/SpaceGrotesk_700Bold.ttf"              "$common"  SpaceGrotesk-Bold.ttf

cp "$fonts/jetbrains-mono/LICENSE_FONT" "$here/OFL-JetBrainsMono.txt"
cp "$fonts/space-grotesk/LICENSE_FONT"  "$here/OFL-SpaceGrotesk.txt"
