"""Which WordNet senses are slurs: a sense that WordNet itself glosses as an ethnic slur or as
an offensive or disparaging name for a group of people."""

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
