#!/usr/bin/env python3
"""Writes ease_golden.txt: every ease function of both families at t = 0, 0.25, 0.5, 0.75, 1,
computed in double precision from the curves' definitions (not from the C++ code), one line per
function: family, name, then the five values. Run: python3 ease_golden.py > ease_golden.txt"""
import math

PI = 3.1415927
HALF_PI = 1.5707964
TWO_PI = 6.2831855
BACK = 1.70158
BACK_IN_OUT = 2.5949094
ELASTIC = 2.0943952
ELASTIC_IN_OUT = 1.3962635


def linear(t): return t
def in_out_linear(t):
    u = 2 * t
    return u if u < 1 else 2 - u
def spring(t):
    c = min(max(t, 0.0), 1.0)
    return (1 + 1.2 * (1 - c)) * (c + math.sin(PI * c * (0.2 + 2.5 * c ** 3)) * (1 - c) ** 2.2)


def poly(n):
    def ease_in(t): return t ** n
    def ease_out(t): return 1 - (1 - t) ** n
    def ease_in_out(t):
        u = 2 * t
        return 0.5 * u ** n if u < 1 else 1 - 0.5 * (2 - u) ** n
    return ease_in, ease_out, ease_in_out


def in_sin(t): return 1 - math.cos(HALF_PI * t)
def out_sin(t): return math.sin(HALF_PI * t)
def in_out_sin(t): return -0.5 * (math.cos(PI * t) - 1)

def in_expo(t): return 0.0 if t == 0 else 2 ** (10 * t - 10)
def out_expo(t): return 1.0 if t == 1 else 1 - 2 ** (-10 * t)
def in_out_expo(t):
    if t in (0, 1): return t
    return 0.5 * 2 ** (20 * t - 10) if t < 0.5 else 1 - 0.5 * 2 ** (10 - 20 * t)

def in_circ(t): return 1 - math.sqrt(1 - t * t)
def out_circ(t): return math.sqrt(1 - (t - 1) ** 2)
def in_out_circ(t):
    u = 2 * t
    return 0.5 * (1 - math.sqrt(1 - u * u)) if u < 1 else 0.5 * (math.sqrt(1 - (u - 2) ** 2) + 1)

def out_bounce(t):
    if t < 1 / 2.75: return 7.5625 * t * t
    if t < 2 / 2.75: return 7.5625 * (t - 1.5 / 2.75) ** 2 + 0.75
    if t < 2.5 / 2.75: return 7.5625 * (t - 2.25 / 2.75) ** 2 + 0.9375
    return 7.5625 * (t - 2.625 / 2.75) ** 2 + 0.984375
def in_bounce(t): return 1 - out_bounce(1 - t)
def in_out_bounce(t): return 0.5 * in_bounce(2 * t) if t < 0.5 else 0.5 + 0.5 * out_bounce(2 * t - 1)

def in_back(t): return t * t * ((BACK + 1) * t - BACK)
def out_back(t):
    v = t - 1
    return 1 + v * v * ((BACK + 1) * v + BACK)
def in_out_back(t):
    u = 2 * t
    if u < 1: return 0.5 * u * u * ((BACK_IN_OUT + 1) * u - BACK_IN_OUT)
    w = u - 2
    return 0.5 * (w * w * ((BACK_IN_OUT + 1) * w + BACK_IN_OUT) + 2)

def punch(t):
    if t in (0, 1): return 0.0
    return 2 ** (-10 * t) * math.sin(TWO_PI * t / 0.3)
def in_elastic(t):
    if t in (0, 1): return t
    return -(2 ** (10 * t - 10)) * math.sin((10 * t - 10.75) * ELASTIC)
def out_elastic(t):
    if t in (0, 1): return t
    return 2 ** (-10 * t) * math.sin((10 * t - 0.75) * ELASTIC) + 1
def in_out_elastic(t):
    if t in (0, 1): return t
    if t < 0.5: return -0.5 * 2 ** (20 * t - 10) * math.sin((20 * t - 11.125) * ELASTIC_IN_OUT)
    return 0.5 * 2 ** (10 - 20 * t) * math.sin((20 * t - 11.125) * ELASTIC_IN_OUT) + 1
def shake(t): return 0.0 if t == 0 else (1 - t) * math.sin(10 * PI * t)


def out_in(ease_out, ease_in):
    return lambda t: 0.5 * ease_out(2 * t) if t < 0.5 else 0.5 + 0.5 * ease_in(2 * t - 1)


quad, cubic, quart, quint = poly(2), poly(3), poly(4), poly(5)
FAMILY_ONE = [
    ("EaseLinear", linear), ("EaseInOutLinear", in_out_linear), ("EaseSpring", spring),
]
for name, (i, o, io) in (("Quad", quad), ("Cubic", cubic), ("Quart", quart), ("Quint", quint),
                         ("Sin", (in_sin, out_sin, in_out_sin)), ("Expo", (in_expo, out_expo, in_out_expo)),
                         ("Circ", (in_circ, out_circ, in_out_circ))):
    FAMILY_ONE += [("EaseIn" + name, i), ("EaseOut" + name, o), ("EaseInOut" + name, io),
                   ("EaseOutIn" + name, out_in(o, i))]
FAMILY_ONE += [("EaseInBounce", in_bounce), ("EaseOutBounce", out_bounce), ("EaseInOutBounce", in_out_bounce),
               ("EaseOutInBounce", out_in(out_bounce, in_bounce)),
               ("EaseInBack", in_back), ("EaseOutBack", out_back), ("EaseInOutBack", in_out_back),
               ("EaseOutInBack", out_in(out_back, in_back)),
               ("EasePunch", punch), ("EaseInElastic", in_elastic), ("EaseOutElastic", out_elastic),
               ("EaseInOutElastic", in_out_elastic), ("EaseOutInElastic", out_in(out_elastic, in_elastic)),
               ("EaseShake", shake)]

# The second family: no out-in forms, no in-out elastic, "Sine" for "Sin", and exponentials
# and elastics without the end guards (or with other ones).
def type_in_expo(t): return 2 ** (10 * (t - 1))
def type_out_expo(t): return 1 - 2 ** (-10 * t)
def type_in_out_expo(t):
    u = 2 * t
    return 0.5 * 2 ** (10 * (u - 1)) if u < 1 else 0.5 * (2 - 2 ** (-10 * (u - 1)))
def type_in_elastic(t):
    if t in (0, 1): return t
    return -(2 ** (10 * (t - 1)) * math.sin((t - 1 - 0.075) * TWO_PI / 0.3))
def type_out_elastic(t):
    if t == 0: return 0.0
    if t == 1: return 1.0
    return 1 + 2 ** (-10 * t) * math.sin((t - 0.075) * TWO_PI / 0.3)

ONE = dict(FAMILY_ONE)
FAMILY_TYPE = []
for name in ["EaseLinear", "EaseInOutLinear", "EaseSpring", "EaseInQuad", "EaseOutQuad", "EaseInOutQuad",
             "EaseInCubic", "EaseOutCubic", "EaseInOutCubic", "EaseInQuart", "EaseOutQuart", "EaseInOutQuart",
             "EaseInQuint", "EaseOutQuint", "EaseInOutQuint", "EaseInSine", "EaseOutSine", "EaseInOutSine",
             "EaseInExpo", "EaseOutExpo", "EaseInOutExpo", "EaseInCirc", "EaseOutCirc", "EaseInOutCirc",
             "EaseInBounce", "EaseOutBounce", "EaseInOutBounce", "EaseInBack", "EaseOutBack", "EaseInOutBack",
             "EasePunch", "EaseInElastic", "EaseOutElastic", "EaseShake"]:
    own = {"EaseInExpo": type_in_expo, "EaseOutExpo": type_out_expo, "EaseInOutExpo": type_in_out_expo,
           "EaseInElastic": type_in_elastic, "EaseOutElastic": type_out_elastic}
    FAMILY_TYPE.append((name, own.get(name) or ONE[name.replace("Sine", "Sin")]))

assert len(FAMILY_ONE) == 45 and len(FAMILY_TYPE) == 34
for family, table in (("EaseFunc", FAMILY_ONE), ("EaseType", FAMILY_TYPE)):
    for name, f in table:
        print(family, name, " ".join(repr(float(f(t))) for t in (0.0, 0.25, 0.5, 0.75, 1.0)))
