"""Which WordNet senses are slurs: a sense that WordNet itself glosses as an ethnic slur or as
an offensive or disparaging name for a group of people; and the words whose only plain sense
comes from the name of such a group (to welsh, to gyp), which are no words for the game."""

import re

GROUPS = (r"(asian|black|white|british|jews?|jewish|non-jewish|african|chinese|irish|italian|"
          r"mexican|japanese|latin american|native americans?|foreigners|homosexual|lesbian)")

SLUR_RES = [
    re.compile(r"\(ethnic slur\)", re.I),
    # "offensive term for", "offensive names for", "offensive and insulting term for"...
    re.compile(r"\boffensive (and \w+ )?(term|name)s? for\b", re.I),
    # "(offensive British slang) term used by the British to refer to people of color"
    re.compile(r"^\(offensive [\w ]*slang\)", re.I),
    # "a disparaging term for an Asian person", "a derogatory term used by Jews to refer to..."
    re.compile(r"\b(disparaging|derogatory)\)? term\b.*\b" + GROUPS + r"\b", re.I),
]


def is_slur(definition):
    return any(r.search(definition) for r in SLUR_RES)


DISPARAGING_RE = re.compile(r"\b(disparaging|derogatory|offensive)\b", re.I)


def is_disparaging(definition):
    """A sense that WordNet calls disparaging of people, though of no group (runt: "small
    people"); a row shows another sense of its word where there is one."""
    return DISPARAGING_RE.search(definition) is not None


# Words made from the name of a people or a group, whose sense casts that group as cheats
# (welsh, gyp), or a name for its people that they find offensive (polack, squaw, gypsy).
GROUP_NAME_WORDS = {"welsh", "welch", "gyp", "gip", "gypsy", "gipsy", "polack", "squaw",
                    "limey"}


def from_group_name(word):
    return word in GROUP_NAME_WORDS
