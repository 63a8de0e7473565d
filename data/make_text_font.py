# Makes b.ttf, the game's text face: PT Sans Narrow Bold drawn smaller under a name of its own, and the licence text that goes with it.
# Usage: python3 make_text_font.py <PTN77F.ttf> <fonts-paratype's copyright file> <out b.ttf> <out licence text>
#
# The game draws its lines 25 px apart at 36 points; at full size a
# descender of one line reaches the top of the digits below it. A larger em
# draws every glyph smaller at the same point size while the outlines, the
# spacing, the kerning and the hinting stay as designed.
#
# ParaType's licence lets a modified copy be passed on with the licence and
# its copyright notice, and under another name only: every name record that
# carries the original name is replaced, the trademark notice for it dropped.
#
# The output depends on the input bytes only: the font keeps the source's
# dates (no timestamp of the build), so two builds give the same bytes.
import sys

from fontTools.ttLib import TTFont

SCALE = 0.85  # glyph size against the original at the same point size

FAMILY = "Orbiduo Narrow"
STYLE = "Bold"
NAMES = {
    1: FAMILY,
    3: "ORBIDUO: %s %s: 2.005" % (FAMILY, STYLE),
    4: "%s %s" % (FAMILY, STYLE),
    6: "%s-%s" % (FAMILY.replace(" ", ""), STYLE),
    10: "The text face of the game ORBIDUO: ParaType's narrow bold sans serif of 2009, "
        "drawn at %d%% of its size and renamed as its licence requires." % round(SCALE * 100),
    18: "%s %s" % (FAMILY, STYLE),
}
DROPPED = (7,)  # the trademark notice for the original name
# Tables of figures for given pixel sizes, made for the original em; wrong
# for the new one, so left out (the renderer then works them out itself).
# The digital signature no longer matches the changed bytes.
STALE_TABLES = ("hdmx", "LTSH", "VDMX", "DSIG")


def derive_font(source, out):
    font = TTFont(source, recalcTimestamp=False)
    for tag in STALE_TABLES:
        if tag in font:
            del font[tag]
    font["head"].unitsPerEm = round(font["head"].unitsPerEm / SCALE)
    name = font["name"]
    name.names = [r for r in name.names if r.nameID not in DROPPED]
    platforms = {(r.platformID, r.platEncID, r.langID) for r in name.names}
    for name_id, text in NAMES.items():
        name.removeNames(nameID=name_id)
        for platform in sorted(platforms):
            name.setName(text, name_id, *platform)
    for record in name.names:
        text = record.toUnicode()
        if "PT Sans" in text or "PTSans" in text:
            sys.exit("make_text_font: name record %d still carries the original name: %s" % (record.nameID, text))
    font.save(out)


def licence_text(copyright_file, font_file):
    """The copyright notice and licence of the font files, from the package's machine-readable copyright file."""
    with open(copyright_file, encoding="utf-8") as f:
        paragraphs = f.read().split("\n\n")
    for paragraph in paragraphs:
        fields = {}
        key = None
        for line in paragraph.split("\n"):
            if line.startswith((" ", "\t")) and key is not None:
                fields[key].append("" if line.strip() == "." else line[1:])
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = [value.strip()]
        if fields.get("Files") == ["*"] and "License" in fields and "Copyright" in fields:
            copyright = fields["Copyright"]
            licence = fields["License"]
            break
    else:
        sys.exit("make_text_font: no licence for the font files in " + copyright_file)
    return "\n".join(
        [
            "b.ttf, the text face of ORBIDUO, is derived from %s, PT Sans Narrow Bold" % font_file,
            "by ParaType Ltd (Debian package fonts-paratype). Its glyphs are drawn at %d%%"
            % round(SCALE * 100),
            "of their size, and it is named %s %s, as the licence below requires." % (FAMILY, STYLE),
            "",
            "Copyright: " + copyright[0],
        ]
        + copyright[1:]
        + ["", "License: " + licence[0]]
        + licence[1:]
    ) + "\n"


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: make_text_font.py <source.ttf> <copyright file> <out.ttf> <out licence text>")
    source, copyright_file, out_font, out_licence = sys.argv[1:]
    derive_font(source, out_font)
    text = licence_text(copyright_file, source.rsplit("/", 1)[-1])
    with open(out_licence, "w", encoding="utf-8") as f:
        f.write(text)


main()
