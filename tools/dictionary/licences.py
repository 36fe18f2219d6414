"""The licence notices shipped beside the database, taken from the Debian packages' copyright
files."""

import os

from . import fail, read_lines


def paragraphs(lines):
    """The paragraphs of a machine-readable Debian copyright file, as lists of lines."""
    out, current = [], []
    for line in lines + [""]:
        if line.strip():
            current.append(line)
        elif current:
            out.append(current)
            current = []
    return out


def field(paragraph, name):
    """(first line, continuation lines as plain text) of one field, or None."""
    for i, line in enumerate(paragraph):
        if line.startswith(name + ":"):
            body = []
            for more in paragraph[i + 1:]:
                if not more.startswith(" "):
                    break
                body.append("" if more.strip() == "." else more[1:])
            return line[len(name) + 1:].strip(), body
    return None


def files_stanza(copyright_path, files):
    """(copyright lines, licence text) of the stanza for `files`, with its licence's text."""
    parts = paragraphs(read_lines(copyright_path))
    for p in parts:
        f = field(p, "Files")
        if f is None or files not in f[0].split():
            continue
        holder = field(p, "Copyright")
        licence = field(p, "License")
        if holder is None or licence is None:
            break
        text = licence[1]
        if not text:  # the text stands in a paragraph of its own
            for q in parts:
                own = field(q, "License")
                if field(q, "Files") is None and own and own[0] == licence[0] and own[1]:
                    text = own[1]
        return [holder[0]] + holder[1], licence[0], text
    fail("no licence for %s found in %s" % (files, copyright_path))


def write_text(path, text):
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def write_wordnet(copyright_path, path):
    holder, _, text = files_stanza(copyright_path, "*")
    write_text(path, "The English word meanings in quorvid.db are taken from WordNet 3.0 "
               "(Princeton University),\nhttps://wordnet.princeton.edu/, under the following "
               "licence.\n\n" + "\n".join(holder + [""] + text).rstrip() + "\n")


def write_freedict(copyright_path, path):
    holder, name, text = files_stanza(copyright_path, "eng-jpn/*")
    write_text(path, "Japanese equivalents in quorvid.db are taken from the FreeDict "
               "English-Japanese dictionary\n(made by WikDict from Wiktionary), "
               "https://freedict.org/, as packaged by Debian\n(dict-freedict-eng-jpn). Copyright "
               + " ".join(holder) + ", licensed " + name + ":\n\n"
               + "\n".join(text).rstrip() + "\n")


def write_edict(copyright_path, path):
    lines = read_lines(copyright_path)
    if not any("EDICT" in line for line in lines):
        fail("no EDICT licence found in " + copyright_path)
    write_text(path, "Japanese equivalents and readings in quorvid.db are taken from EDICT, the "
               "Japanese-English\nElectronic Dictionary of the Electronic Dictionary Research and "
               "Development Group (EDRDG),\nhttps://www.edrdg.org/, as packaged by Debian (edict), "
               "under the Group's licence, which\nfollows as the package gives it.\n\n"
               + "\n".join(lines).rstrip() + "\n")
