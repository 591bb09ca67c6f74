#!/usr/bin/env python3
"""Turns the web-service definitions (defs/*.ws) into C++: data-contract classes with their element
classes, enumerations, arrays, interfaces and the registration of every unit at load.

    wsgen.py OUTDIR DEFINITION...

Definition notation, one statement a line (# starts a comment line):

    unit NAME            a binding unit; the lines up to the next unit belong to it
    scope NAME           the C++ namespace ws::NAME; units of one scope share class names
    uses UNIT            the unit's types may name the types of UNIT
    rule transporte|ravex|plain   how members get their flags (see flagsOf)
    classes pair|single  complex class plus element class, or one class under the XML name
    interface NAME {GUID} ns=KEY encoding=ENC action=TEMPLATE|none style=document|rpc
              info=transporte|explicit|none [transport=soap|http-get|http-post]
    op NAME(param: T, var param: T, out param: T): RESULT
    derive INTERFACE strings|same: OP OP...   operations of another interface, by name
    method OP attributes=TEXT flags=N          (info=explicit)
    param OP PARAM [attributes=TEXT] flags=N   (info=explicit)
    @types               the type statements follow
    ns KEY               namespace of the statements that follow
    type NAME [pair|also=NAME2]: MEMBER, MEMBER: T, ...
    enum NAME: VALUE, VALUE, ...
    wrapper NAME = RetornoOf|PaginacaoOf T
    array NAME [element]: ITEM
    alias NAME: string

Members: a name alone is a string; [T] an array; a namespace key before a name (Dodovavavu.Frota.
Veiculo) picks the type of that namespace; marks after the type: ! required, ? nillable number,
boolean, enumeration, decimal or date-time, ~ string, array or contract that may not be nil,
#N an explicit flag word, ^ register the array's item name.
"""

import os
import re
import sys

PRIMITIVES = {
    # list word: (kind, C++ value type, TypeInfo, category)
    'string': ('String', 'QString', 'soap::stringType', 'ref'),
    'int': ('Int', 'qint32', 'soap::intType', 'num'),
    'long': ('Long', 'qint64', 'soap::longType', 'num'),
    'short': ('Short', 'qint16', 'soap::shortType', 'num'),
    'unsignedByte': ('Byte', 'quint8', 'soap::unsignedByteType', 'num'),
    'boolean': ('Boolean', 'bool', 'soap::booleanType', 'num'),
    'double': ('Double', 'double', 'soap::doubleType', 'num'),
    'decimal': ('Decimal', 'soap::TXSDecimal*', 'soap::decimalType', 'num'),
    'dateTime': ('DateTime', 'soap::TXSDateTime*', 'soap::dateTimeType', 'num'),
    'anyType': ('AnyType', 'QVariant', 'soap::anyTypeType', 'ref'),
    'XML': ('Xml', 'soap::XmlDocument', 'soap::xmlType', 'ref'),
    'StreamBody': ('Stream', 'soap::StreamBody', 'soap::streamType', 'stream'),
}

# How an interface's messages travel: SOAP envelopes, or the plain HTTP GET and POST bindings that
# some services publish beside their SOAP binding (described in WSDL, never enveloped).
TRANSPORTS = {
    'soap': 'soap::Transport::Soap',
    'http-get': 'soap::Transport::HttpGet',
    'http-post': 'soap::Transport::HttpPost',
}

# Namespace keys whose items or types live in a standard namespace.
PRIMITIVE_ARRAY_NS = 'SerializationArrays'
STREAM_NS = 'Message'

CPP_KEYWORDS = set('''alignas alignof and asm auto bool break case catch char class const constexpr
continue default delete do double else enum explicit export extern false float for friend goto if
inline int long mutable namespace new noexcept not nullptr operator or private protected public
register return short signed sizeof static struct switch template this throw true try typedef
typeid typename union unsigned using virtual void volatile while xor concept requires'''.split())


class DefError(Exception):
    pass


class Unit:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.scope = None
        self.uses = []
        self.rule = 'plain'
        self.classes = 'single'
        self.interfaces = []
        self.types = []      # complex types (incl. wrappers), in declaration order
        self.enums = []
        self.arrays = []     # explicit and derived arrays registered by this unit, in order
        self.aliases = []


class Complex:
    def __init__(self, unit, ns, xml, members, options, wrapper=None):
        self.unit, self.ns, self.xml, self.raw_members = unit, ns, xml, members
        self.options = options
        self.wrapper = wrapper
        self.members = []
        self.cpp = None
        self.element = None   # element class name, if any
        self.also = None      # a second class name with the same XML name
        self.kind = 'class'


class Enum:
    def __init__(self, unit, ns, xml, values):
        self.unit, self.ns, self.xml, self.values = unit, ns, xml, values
        self.cpp = None
        self.kind = 'enum'


class Alias:
    def __init__(self, unit, ns, xml, base):
        self.unit, self.ns, self.xml, self.base = unit, ns, xml, base
        self.cpp = xml
        self.kind = 'alias'


class Array:
    def __init__(self, unit, ns, xml, item, cpp=None, element=False):
        self.unit, self.ns, self.xml, self.item = unit, ns, xml, item
        self.cpp = cpp
        self.element = element
        self.element_cpp = None
        self.kind = 'array'


class Prim:
    def __init__(self, word):
        self.word = word
        self.kind = 'prim'
        self.xml = word


class MemberDef:
    def __init__(self, name, notation, type_, flags, item_reg):
        self.name, self.notation, self.type, self.flags, self.item_reg = name, notation, type_, flags, item_reg


class Interface:
    def __init__(self, unit, name, guid, props):
        self.unit, self.name, self.guid, self.props = unit, name, guid, props
        self.ops = []           # (name, [(dir, pname, typetext, nillable)], resulttext|None)
        self.resolved = []      # (name, [(dir, pname, type, nillable)], result type|None)
        self.explicit = []      # ('method'|'param', ...)
        self.derives = []


def split_top(text):
    parts, depth, cur = [], 0, ''
    for ch in text:
        if ch == '[':
            depth += 1
        elif ch == ']':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(cur.strip())
            cur = ''
        else:
            cur += ch
    if cur.strip():
        parts.append(cur.strip())
    return parts


def parse(paths):
    units = []
    for path in paths:
        unit = None
        section = 'head'
        ns = None
        for lineno, raw in enumerate(open(path, encoding='utf-8'), 1):
            line = raw.strip()
            where = f'{os.path.basename(path)}:{lineno}'
            if not line or line.startswith('#'):
                continue
            word, _, rest = line.partition(' ')
            if word == 'unit':
                unit = Unit(rest.strip(), where)
                units.append(unit)
                section, ns = 'head', None
                continue
            if unit is None:
                raise DefError(f'{where}: statement before the first unit')
            if word == 'scope':
                unit.scope = rest.strip()
            elif word == 'uses':
                unit.uses.append(rest.strip())
            elif word == 'rule':
                unit.rule = rest.strip()
            elif word == 'classes':
                unit.classes = rest.strip()
            elif word == 'interface':
                m = re.match(r'(\w+) (\{[0-9A-F-]+\})((?: \w+=\S*)*)$', rest)
                if not m:
                    raise DefError(f'{where}: bad interface line')
                props = dict(p.split('=', 1) for p in m.group(3).split())
                unit.interfaces.append(Interface(unit, m.group(1), m.group(2), props))
            elif word == 'op':
                m = re.match(r'(\w+)\((.*)\)(?:: (.+))?$', rest)
                if not m:
                    raise DefError(f'{where}: bad operation')
                params = []
                for p in split_top(m.group(2)):
                    pm = re.match(r'(?:(var|out) )?(\w+): (.+)$', p)
                    if not pm:
                        raise DefError(f'{where}: bad parameter {p!r}')
                    t = pm.group(3).strip()
                    params.append((pm.group(1) or 'in', pm.group(2), t.rstrip('?'), t.endswith('?')))
                unit.interfaces[-1].ops.append((m.group(1), params, m.group(3), where))
            elif word == 'derive':
                m = re.match(r'(\w+) (strings|same): (.+)$', rest)
                unit.interfaces[-1].derives.append((m.group(1), m.group(2), m.group(3).split(), where))
                unit.interfaces[-1].ops.append(('@derive', len(unit.interfaces[-1].derives) - 1, None, where))
            elif word in ('method', 'param'):
                unit.interfaces[-1].explicit.append((word, rest, where))
            elif word == '@types':
                section = 'types'
            elif word == 'ns':
                ns = rest.strip()
            elif word == 'type':
                m = re.match(r'(\w+)(?: \[([^\]]*)\])?: (.*)$', rest)
                if not m:
                    raise DefError(f'{where}: bad type')
                unit.types.append(Complex(unit, ns, m.group(1), split_top(m.group(3)), m.group(2) or '', None))
                unit.types[-1].where = where
            elif word == 'wrapper':
                m = re.match(r'(\w+) = (RetornoOf|PaginacaoOf) (.+)$', rest)
                c = Complex(unit, ns, m.group(1), None, '', (m.group(2), m.group(3).strip()))
                c.where = where
                unit.types.append(c)
            elif word == 'enum':
                name, _, values = rest.partition(': ')
                unit.enums.append(Enum(unit, ns, name.strip(), [v.strip() for v in values.split(',')]))
            elif word == 'array':
                m = re.match(r'(\w+)( \[element\])?: (.+)$', rest)
                a = Array(unit, ns, m.group(1), m.group(3).strip(), m.group(1), bool(m.group(2)))
                a.explicit = True
                unit.arrays.append(a)
            elif word == 'alias':
                name, _, base = rest.partition(': ')
                unit.aliases.append(Alias(unit, ns, name.strip(), base.strip()))
            else:
                raise DefError(f'{where}: unknown statement {word!r}')
    return units


class Model:
    def __init__(self, units):
        self.units = units
        self.by_name = {u.name: u for u in units}
        self.arrays_by_item = {}   # (scope, id(item)) -> Array
        for u in units:
            if not u.scope:
                raise DefError(f'{u.where}: unit {u.name} has no scope')

    def visible(self, unit):
        out = [unit] + [self.by_name[n] for n in unit.uses]
        return out

    def lookup(self, unit, text, where):
        """The type a list word names, as seen from unit."""
        if text in PRIMITIVES:
            return Prim(text)
        ns, name = None, text
        if '.' in text:
            ns, _, name = text.rpartition('.')
        found = []
        for u in self.visible(unit):
            for t in u.types + u.enums + u.aliases + [a for a in u.arrays if getattr(a, 'explicit', False)]:
                if t.xml == name and (ns is None or t.ns == ns):
                    found.append(t)
        if not found:
            raise DefError(f'{where}: unknown type {text!r} in unit {unit.name}')
        if len(found) > 1:
            own = [t for t in found if t.unit is unit]
            if len(own) == 1:
                return own[0]
            raise DefError(f'{where}: {text!r} is ambiguous in unit {unit.name}: '
                           + ', '.join(f'{t.ns}.{t.xml}' for t in found))
        return found[0]

    def array_of(self, unit, item, where):
        for u in self.visible(unit):
            for a in u.arrays:
                if getattr(a, 'explicit', False) and a.item_type is item:
                    return a
        key = (unit.scope, id(item))
        if key not in self.arrays_by_item:
            if item.kind == 'prim':
                ns = PRIMITIVE_ARRAY_NS
            else:
                ns = item.ns
            a = Array(unit, ns, 'ArrayOf' + item.xml, None)
            a.item_type = item
            a.explicit = False
            self.arrays_by_item[key] = a
            unit.arrays.append(a)
        return self.arrays_by_item[key]

    def resolve_type(self, unit, text, where):
        if text.startswith('['):
            if not text.endswith(']'):
                raise DefError(f'{where}: bad array {text!r}')
            return self.array_of(unit, self.lookup(unit, text[1:-1], where), where)
        return self.lookup(unit, text, where)


def category(t):
    if t.kind == 'prim':
        return PRIMITIVES[t.word][3]
    if t.kind in ('class', 'array'):
        return 'ref'
    if t.kind == 'alias':
        return 'ref'
    return 'num'  # enumerations


def flags_of(rule, t, marks, explicit):
    if explicit is not None:
        return explicit
    cat = category(t)
    if rule == 'transporte':
        flags = 1 | (4 if cat == 'ref' else 0)
        if '!' in marks:
            flags &= ~1
        if '?' in marks:
            flags |= 4
        if '~' in marks:
            flags &= ~4
        return flags
    if rule == 'ravex':
        if cat == 'ref':
            return 1
        return 4 if '?' in marks else 0
    return 0


def build(model):
    # Explicit arrays name their items.
    for u in model.units:
        for a in u.arrays:
            a.item_type = model.lookup(u, a.item, u.where)
    # Members.
    for u in model.units:
        for c in u.types:
            where = c.where
            if c.wrapper:
                kind, targ = c.wrapper
                if kind == 'RetornoOf':
                    raw = ['CodigoMensagem: int', 'DataRetorno', 'Mensagem', f'Objeto: {targ}', 'Status: boolean']
                else:
                    raw = [f'Itens: [{targ}]', 'NumeroTotalDeRegistro: int']
            else:
                raw = c.raw_members
            for m in raw:
                mm = re.match(r'(\w+)(?:: ([^!?~#^]+))?([!?~^]*)(?:#(\d+))?([\^]?)$', m.strip())
                if not mm:
                    raise DefError(f'{where}: bad member {m!r}')
                name, text, marks, explicit, caret = mm.groups()
                text = (text or '').strip()
                t = model.resolve_type(u, text or 'string', where)
                if name in CPP_KEYWORDS:
                    raise DefError(f'{where}: member {name} is a C++ keyword')
                flags = flags_of(u.rule, t, marks, int(explicit) if explicit else None)
                item_reg = t.kind == 'array' and (u.rule == 'transporte' or '^' in marks + caret)
                c.members.append(MemberDef(name, text, t, flags, item_reg))
    # Operations.
    for u in model.units:
        for i in u.interfaces:
            for op in i.ops:
                if op[0] == '@derive':
                    src_name, how, names, where = i.derives[op[1]]
                    src = next((x for v in model.units for x in v.interfaces if x.name == src_name), None)
                    if src is None:
                        raise DefError(f'{where}: no interface {src_name}')
                    for n in names:
                        s = next((r for r in src.resolved if r[0] == n), None)
                        if s is None:
                            raise DefError(f'{where}: {src_name} has no operation {n}')
                        params = s[1]
                        if how == 'strings':
                            params = [(d, p, Prim('string'), False, 'string') for d, p, *_ in params]
                        i.resolved.append((n, params, s[2], s[3], s[4]))
                    continue
                name, params, result, where = op
                rp = [(d, p, model.resolve_type(u, t, where), nl, t) for d, p, t, nl in params]
                rt = model.resolve_type(u, result, where) if result else None
                i.resolved.append((name, rp, rt, result, where))


def assign_names(model):
    scopes = {}
    for u in model.units:
        scopes.setdefault(u.scope, []).append(u)
    for scope, units in scopes.items():
        # Units that declare types of their own first, the units they use after them, so a
        # unit's own type of a shared XML name takes the lower suffix.
        used = {n for u in units for n in u.uses}
        order = [u for u in units if u.name not in used] + [u for u in units if u.name in used]
        taken = set()

        def claim(base, numbered_from=None):
            if numbered_from is None and base not in taken:
                taken.add(base)
                return base
            n = numbered_from or 2
            while f'{base}{n}' in taken:
                n += 1
            taken.add(f'{base}{n}')
            return f'{base}{n}'

        for u in order:
            for e in u.enums:
                e.cpp = claim(e.xml)
            for a in u.aliases:
                a.cpp = claim(a.xml)
        for u in order:
            for a in u.arrays:
                if getattr(a, 'explicit', False):
                    a.cpp = claim(a.xml)
                    if a.element:
                        a.element_cpp = claim(a.xml, 2)
        groups = {}
        for u in order:
            for c in u.types:
                groups.setdefault(c.xml, []).append(c)
        for xml, cs in groups.items():
            if cs[0].unit.classes == 'single' and all('pair' not in c.options for c in cs):
                for c in cs:
                    c.cpp = claim(xml)
                    m = re.search(r'also=(\w+)', c.options)
                    if m:
                        c.also = m.group(1)
                        taken.add(c.also)
                continue
            for c in cs:
                c.element = claim(xml)
            for c in cs:
                c.cpp = claim(xml, 2)
        for u in order:
            for a in u.arrays:
                if not getattr(a, 'explicit', False):
                    a.cpp = claim(a.xml)
        for u in order:
            for c in u.types:
                for m in c.members:
                    if m.name in (c.cpp, c.element, c.also):
                        raise DefError(f'{c.where}: member {m.name} has the name of its class')


# ---------------------------------------------------------------------------------------------
# C++

def q(scope, name):
    return f'::ws::{scope}::{name}'


def value_type(t, scope):
    if t.kind == 'prim':
        return PRIMITIVES[t.word][1]
    if t.kind == 'class':
        return q(t.unit.scope, t.cpp) + '*'
    if t.kind == 'enum':
        return q(t.unit.scope, t.cpp)
    if t.kind == 'alias':
        return 'QString'
    if t.kind == 'array':
        return f'std::vector<{value_type(t.item_type, scope)}>'
    raise AssertionError(t.kind)


def type_info(t):
    if t.kind == 'prim':
        return '&' + PRIMITIVES[t.word][2]
    if t.kind == 'class':
        return f'&{q(t.unit.scope, t.cpp)}::staticType'
    return f'&{q(t.unit.scope, t.cpp)}_type'


def is_owned_pointer(t):
    return (t.kind == 'class') or (t.kind == 'prim' and t.word in ('decimal', 'dateTime'))


def cstr(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def qstr(s):
    return 'QStringLiteral(' + cstr(s) + ')' if s else 'QString()'


def param_type(d, t, scope):
    v = value_type(t, scope)
    if d != 'in':
        return v + '&'
    if t.kind in ('class', 'enum') or (t.kind == 'prim' and PRIMITIVES[t.word][3] == 'num'):
        return v
    return f'const {v}&'


def gen_header(scope, units, out):
    w = out.append
    w('// Generated by webservices/wsgen.py from webservices/defs; do not edit.')
    w('#pragma once')
    w('')
    w('#include "registry.h"')
    w('#include "remotable.h"')
    w('#include "webservices.h"')
    w('')
    w('#include <QString>')
    w('#include <QVariant>')
    w('#include <vector>')
    w('')
    w('// moc reads the headers a test includes; it has no use for these and cannot read the')
    w('// enumerators that are not ASCII.')
    w('#ifndef Q_MOC_RUN')
    w('')
    w(f'namespace ws::{scope}')
    w('{')
    w('')
    for u in units:
        for c in u.types:
            w(f'class {c.cpp};')
            if c.element:
                w(f'class {c.element};')
            if c.also:
                w(f'class {c.also};')
    w('')
    for u in units:
        for e in u.enums:
            w(f'enum class {e.cpp} {{ {", ".join(e.values)} }};')
            w(f'extern const soap::TypeInfo {e.cpp}_type;')
        for a in u.aliases:
            w(f'using {a.cpp} = QString;')
            w(f'extern const soap::TypeInfo {a.cpp}_type;')
    w('')
    for u in units:
        for a in u.arrays:
            w(f'using {a.cpp} = {value_type(a, scope)};')
            w(f'extern const soap::TypeInfo {a.cpp}_type;')
            if a.element_cpp:
                w(f'using {a.element_cpp} = {a.cpp};')
                w(f'extern const soap::TypeInfo {a.element_cpp}_type;')
    w('')
    for u in units:
        for c in u.types:
            gen_class_decl(c, scope, w)
    for u in units:
        for i in u.interfaces:
            w(f'// {i.name}, GUID {i.guid}')
            w(f'class {i.name} : public soap::IInvokable')
            w('{')
            w('public:')
            w(f'    static constexpr const char* guid = "{i.guid}";')
            for name, params, rt, _, _ in i.resolved:
                ps = ', '.join(f'{param_type(d, t, scope)} {p}' for d, p, t, _, _ in params)
                ret = value_type(rt, scope) if rt else 'void'
                w(f'    virtual {ret} {name}({ps}) = 0;')
            w('};')
            w(f'extern const soap::InterfaceInfo {i.name}_info;')
            w('')
    w(f'}} // namespace ws::{scope}')
    w('')
    w('#endif // Q_MOC_RUN')


def gen_class_decl(c, scope, w):
    w(f'// {c.xml} ({c.ns})')
    w(f'class {c.cpp} : public soap::Remotable')
    w('{')
    w('public:')
    w(f'    {c.cpp}() = default;')
    w(f'    ~{c.cpp}() override;')
    w('    const soap::TypeInfo& type() const override { return staticType; }')
    w('    static const soap::TypeInfo staticType;')
    w('    static soap::Remotable* createInstance();')
    w('')
    for m in c.members:
        vt = value_type(m.type, scope)
        opt = m.flags & 1
        mark = f' F{m.name}_Specified = true;' if opt else ''
        if is_owned_pointer(m.type):
            w(f'    {vt} {m.name}() const {{ return F{m.name}; }}')
            w(f'    void set{m.name}({vt} value) {{ soap::replaceObject(F{m.name}, value);{mark} }}')
        elif m.type.kind == 'array' and is_owned_pointer(m.type.item_type):
            w(f'    const {vt}& {m.name}() const {{ return F{m.name}; }}')
            w(f'    void set{m.name}({vt} value) {{ soap::replaceItems(F{m.name}, std::move(value));{mark} }}')
        elif m.type.kind == 'enum' or (m.type.kind == 'prim' and PRIMITIVES[m.type.word][3] == 'num'):
            w(f'    {vt} {m.name}() const {{ return F{m.name}; }}')
            w(f'    void set{m.name}({vt} value) {{ F{m.name} = value;{mark} }}')
        else:
            w(f'    const {vt}& {m.name}() const {{ return F{m.name}; }}')
            w(f'    void set{m.name}({vt} value) {{ F{m.name} = std::move(value);{mark} }}')
        if opt:
            w(f'    bool {m.name}_Specified() const {{ return F{m.name}_Specified; }}')
    w('')
    w('private:')
    for m in c.members:
        vt = value_type(m.type, scope)
        init = '{}' if not vt.endswith('*') else ' = nullptr'
        w(f'    {vt} F{m.name}{init};')
        if m.flags & 1:
            w(f'    bool F{m.name}_Specified = false;')
    if c.members:
        w(f'    static const soap::Member members_[{len(c.members)}];')
    w('};')
    w('')
    for sub in (c.element, c.also):
        if sub:
            w(f'class {sub} : public {c.cpp}')
            w('{')
            w('public:')
            w('    const soap::TypeInfo& type() const override { return staticType; }')
            w('    static const soap::TypeInfo staticType;')
            w('    static soap::Remotable* createInstance();')
            w('};')
            w('')


def gen_class_def(c, scope, w):
    w(f'{c.cpp}::~{c.cpp}()')
    w('{')
    for m in c.members:
        if m.type.kind == 'array' and is_owned_pointer(m.type.item_type):
            w(f'    soap::freeItems(F{m.name});')
    for m in c.members:
        if is_owned_pointer(m.type):
            w(f'    delete F{m.name};')
    w('}')
    w('')
    w(f'soap::Remotable* {c.cpp}::createInstance()')
    w('{')
    w(f'    return new {c.cpp};')
    w('}')
    w('')
    if c.members:
        w(f'constinit const soap::Member {c.cpp}::members_[{len(c.members)}] = {{')
        for m in c.members:
            spec = f'&{c.cpp}::F{m.name}_Specified' if m.flags & 1 else 'nullptr'
            w(f'    {{{cstr(m.name)}, {type_info(m.type)}, {m.flags}, {cstr(m.notation)}, '
              f'&soap::field<&{c.cpp}::F{m.name}, {spec}>}},')
        w('};')
        members, count = 'members_', len(c.members)
    else:
        members, count = 'nullptr', 0
    w(f'constinit const soap::TypeInfo {c.cpp}::staticType{{soap::Kind::Class, {cstr(c.cpp)}, {cstr(c.xml)}, '
      f'nullptr, nullptr, nullptr, 0, &{c.cpp}::createInstance, {members}, {count}}};')
    w('')
    for sub in (c.element, c.also):
        if sub:
            w(f'soap::Remotable* {sub}::createInstance()')
            w('{')
            w(f'    return new {sub};')
            w('}')
            w(f'constinit const soap::TypeInfo {sub}::staticType{{soap::Kind::Class, {cstr(sub)}, {cstr(c.xml)}, '
              f'&{c.cpp}::staticType, nullptr, nullptr, 0, &{sub}::createInstance, nullptr, 0}};')
            w('')


def gen_types_def(u, scope, w):
    for e in u.enums:
        w(f'const char* const {e.cpp}_values[] = {{{", ".join(cstr(v) for v in e.values)}}};')
        w(f'constinit const soap::TypeInfo {e.cpp}_type{{soap::Kind::Enum, {cstr(e.cpp)}, {cstr(e.xml)}, nullptr, '
          f'nullptr, {e.cpp}_values, {len(e.values)}}};')
    for a in u.aliases:
        w(f'constinit const soap::TypeInfo {a.cpp}_type{{soap::Kind::String, {cstr(a.cpp)}, {cstr(a.xml)}, '
          f'&soap::stringType}};')
    for a in u.arrays:
        for name in filter(None, (a.cpp, a.element_cpp)):
            w(f'constinit const soap::TypeInfo {name}_type{{soap::Kind::Array, {cstr(name)}, {cstr(a.xml)}, '
              f'nullptr, {type_info(a.item_type)}}};')
    for i in u.interfaces:
        rows = []
        for name, params, rt, _, _ in i.resolved:
            if params:
                w(f'const soap::Parameter {i.name}_{name}_params[] = {{')
                for d, p, t, _, _ in params:
                    w(f'    {{{cstr(p)}, {type_info(t)}, soap::Direction::{d.capitalize()}}},')
                w('};')
                pp = f'{i.name}_{name}_params'
            else:
                pp = 'nullptr'
            rows.append(f'    {{{cstr(name)}, {pp}, {len(params)}, {type_info(rt) if rt else "nullptr"}}},')
        w(f'const soap::Operation {i.name}_operations[] = {{')
        out_rows = rows
        for r in out_rows:
            w(r)
        w('};')
        w(f'constinit const soap::InterfaceInfo {i.name}_info{{{cstr(i.name)}, {cstr(i.guid)}, {cstr(u.name)}, '
          f'{i.name}_operations, {len(i.resolved)}, {TRANSPORTS[i.props.get("transport", "soap")]}}};')
        w('')


def ns_of(t):
    """The namespace key of a type."""
    if t.kind == 'prim':
        return STREAM_NS if t.word == 'StreamBody' else None
    return t.ns


def gen_registration(model, out):
    w = out.append
    w('// Generated by webservices/wsgen.py from webservices/defs; do not edit.')
    scopes = sorted({u.scope for u in model.units})
    for s in scopes:
        w(f'#include "ws_{s}.h"')
    w('')
    w('#include <iterator>')
    w('#include <span>')
    w('')
    w('namespace ws')
    w('{')
    w('')
    w('namespace')
    w('{')
    w('')
    w('enum class Call { XSClass, XSInfo, PropName };')
    w('struct TypeCall {')
    w('    Call call;')
    w('    const soap::TypeInfo* type;')
    w('    int ns; // index into the unit\'s namespaces (none for a property name)')
    w('    const char* name;')
    w('    const char* text; // the external name, or the property\'s attributes ("" none)')
    w('};')
    w('')
    w('QString textOf(const char* text)')
    w('{')
    w('    return *text ? QString::fromUtf8(text) : QString();')
    w('}')
    w('')
    w('enum class Op { Method, Param };')
    w('struct OperationCall {')
    w('    Op call;')
    w('    const char* operation;')
    w('    const char* param; // "" for a method')
    w('    const char* attributes;')
    w('    int ns; // >= 0: the attributes name this namespace of the unit')
    w('    int flags;')
    w('};')
    w('')
    w('void registerOperations(const soap::InterfaceInfo& info, const OperationCall* calls,')
    w('                        std::size_t count, const QString* ns)')
    w('{')
    w('    for (const OperationCall& c : std::span(calls, count)) {')
    w('        const QString attributes = c.ns >= 0')
    w('                                       ? QLatin1String("[Namespace=\\"") + ns[c.ns] + QLatin1String("\\"]")')
    w('                                       : textOf(c.attributes);')
    w('        if (c.call == Op::Method)')
    w('            soap::RegisterMethodInfo(info, textOf(c.operation), QString(), attributes, c.flags);')
    w('        else')
    w('            soap::RegisterParamInfo(info, textOf(c.operation), textOf(c.param), QString(), attributes,')
    w('                                    c.flags);')
    w('    }')
    w('}')
    w('')
    w('void registerTypes(const TypeCall* calls, std::size_t count, const QString* ns)')
    w('{')
    w('    for (const TypeCall& c : std::span(calls, count)) {')
    w('        switch (c.call) {')
    w('        case Call::XSClass:')
    w('            soap::RegisterXSClass(*c.type, ns[c.ns], textOf(c.name), textOf(c.text));')
    w('            break;')
    w('        case Call::XSInfo:')
    w('            soap::RegisterXSInfo(*c.type, ns[c.ns], textOf(c.name), textOf(c.text));')
    w('            break;')
    w('        case Call::PropName:')
    w('            soap::RegisterExternalPropName(*c.type, textOf(c.name), textOf(c.text));')
    w('            break;')
    w('        }')
    w('    }')
    w('}')
    w('')
    for u in model.units:
        keys = []

        def key(k):
            return f'ns[{keyi(k)}]'

        def keyi(k):
            if k not in keys:
                keys.append(k)
            return keys.index(k)

        body = []
        b = body.append
        sc = u.scope
        for i in u.interfaces:
            info = f'{q(sc, i.name)}_info'
            nsk = i.props['ns']
            b(f'    soap::RegisterInterface({info}, {key(nsk)}, {qstr(i.props.get("encoding", ""))});')
            action = i.props.get('action', '')
            if action != 'none':
                if action.startswith('{ns}'):
                    # One slash between a namespace that ends in one and the operation.
                    b(f'    soap::RegisterDefaultSOAPAction({info}, joinAction({key(nsk)}, {qstr(action[4:])}));')
                else:
                    b(f'    soap::RegisterDefaultSOAPAction({info}, {qstr(action)});')
            if i.props.get('style') == 'document':
                b(f'    soap::RegisterInvokeOptions({info}, soap::InvokeOption::Document);')
            rule = i.props.get('info', 'none')
            ops = []

            def op(call, operation, param, attr, ns_index, flags):
                ops.append(f'    {{Op::{call}, {cstr(operation)}, {cstr(param)}, {cstr(attr)}, {ns_index}, {flags}}},')
            if rule == 'transporte':
                for name, params, rt, _, _ in i.resolved:
                    op('Method', name, '', '[ReturnName="' + name + 'Result"]', -1, 5)
                    for d, p, t, nillable, _ in params:
                        if t.kind in ('class', 'array'):
                            op('Param', name, p, '', keyi(ns_of(t)), 4)
                        elif t.kind == 'prim' and t.word == 'string':
                            op('Param', name, p, '', -1, 4)
                        elif t.kind == 'enum' or (t.kind == 'prim' and t.word == 'StreamBody'):
                            op('Param', name, p, '', keyi(ns_of(t)), 0)
                        elif nillable:
                            op('Param', name, p, '', -1, 4)
                    if rt is not None:
                        op('Param', name, name + 'Result', '', keyi(ns_of(rt)), 4)
            elif rule == 'explicit':
                for kind, rest, where in i.explicit:
                    words = rest.split(' ')
                    attrs = re.search(r'attributes=(\S+)', rest)
                    flags = re.search(r'flags=(\d+)', rest).group(1)
                    a = attrs.group(1) if attrs else ''
                    if kind == 'method':
                        op('Method', words[0], '', a, -1, flags)
                    else:
                        op('Param', words[0], words[1], a, -1, flags)
            if ops:
                table = f'{u.name}_{i.name}_operations'
                w(f'const OperationCall {table}[] = {{')
                out.extend(ops)
                w('};')
                w('')
                b(f'    registerOperations({info}, {table}, std::size({table}), ns);')
        # The unit's types and the item names of their arrays: rows of a table that one loop
        # registers, in this order (a call a type compiles to thousands of string literals).
        calls = []
        for c in u.types:
            cls = q(sc, c.cpp)
            calls.append(f'    {{Call::XSClass, &{cls}::staticType, {keyi(c.ns)}, {cstr(c.cpp)}, '
                         f'{cstr(c.xml if c.xml != c.cpp else "")}}},')
            for sub in (c.element, c.also):
                if sub:
                    calls.append(f'    {{Call::XSClass, &{q(sc, sub)}::staticType, {keyi(c.ns)}, {cstr(sub)}, '
                                 f'{cstr(c.xml if c.xml != sub else "")}}},')
            for m in c.members:
                if m.item_reg:
                    item = m.type.item_type
                    calls.append(f'    {{Call::PropName, &{cls}::staticType, -1, {cstr(m.name)}, '
                                 f'{cstr("[ArrayItemName=" + chr(34) + item.xml + chr(34) + "]")}}},')
        for a in u.arrays:
            for name in filter(None, (a.cpp, a.element_cpp)):
                calls.append(f'    {{Call::XSInfo, &{q(sc, name)}_type, {keyi(a.ns)}, {cstr(name)}, '
                             f'{cstr(a.xml if a.xml != name else "")}}},')
        for e in u.enums:
            calls.append(f'    {{Call::XSInfo, &{q(sc, e.cpp)}_type, {keyi(e.ns)}, {cstr(e.cpp)}, '
                         f'{cstr(e.xml if e.xml != e.cpp else "")}}},')
        for a in u.aliases:
            calls.append(f'    {{Call::XSInfo, &{q(sc, a.cpp)}_type, {keyi(a.ns)}, {cstr(a.cpp)}, '
                         f'{cstr(a.xml if a.xml != a.cpp else "")}}},')
        if calls:
            w(f'const TypeCall {u.name}_calls[] = {{')
            out.extend(calls)
            w('};')
            w('')
            b(f'    registerTypes({u.name}_calls, std::size({u.name}_calls), ns);')
        w(f'void register_{u.name}()')
        w('{')
        if keys:
            w(f'    const QString ns[] = {{{", ".join("namespaceOf(u" + cstr(k) + ")" for k in keys)}}};')
        out.extend(body)
        w('}')
        w('')
        # Types and interfaces of the unit, for the tools.
        tys = []
        for c in u.types:
            tys.append(f'&{q(sc, c.cpp)}::staticType')
            for sub in (c.element, c.also):
                if sub:
                    tys.append(f'&{q(sc, sub)}::staticType')
        for a in u.arrays:
            for name in filter(None, (a.cpp, a.element_cpp)):
                tys.append(f'&{q(sc, name)}_type')
        for e in u.enums:
            tys.append(f'&{q(sc, e.cpp)}_type')
        for a in u.aliases:
            tys.append(f'&{q(sc, a.cpp)}_type')
        w(f'const soap::TypeInfo* const {u.name}_types[] = {{{", ".join(tys) if tys else "nullptr"}}};')
        ifs = [f'&{q(sc, i.name)}_info' for i in u.interfaces]
        w(f'const soap::InterfaceInfo* const {u.name}_interfaces[] = {{{", ".join(ifs) if ifs else "nullptr"}}};')
        w('')
    w('} // namespace')
    w('')
    w('const std::vector<Unit>& units()')
    w('{')
    w('    static const std::vector<Unit> all{')
    for u in model.units:
        nt = sum(1 + bool(c.element) + bool(c.also) for c in u.types) + \
            sum(1 + bool(a.element_cpp) for a in u.arrays) + len(u.enums) + len(u.aliases)
        w(f'        {{{cstr(u.name)}, {u.name}_types, {nt}, {u.name}_interfaces, {len(u.interfaces)}, '
          f'&register_{u.name}}},')
    w('    };')
    w('    return all;')
    w('}')
    w('')
    w('} // namespace ws')


def write_if_changed(path, text):
    if os.path.exists(path) and open(path, encoding='utf-8').read() == text:
        return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main(argv):
    outdir, paths = argv[1], argv[2:]
    units = parse(paths)
    # Units in load order: the transport units' shared contracts first.
    model = Model(units)
    build(model)
    assign_names(model)
    os.makedirs(outdir, exist_ok=True)
    scopes = {}
    for u in model.units:
        scopes.setdefault(u.scope, []).append(u)
    CHUNK = 60
    for scope, us in scopes.items():
        out = []
        gen_header(scope, us, out)
        write_if_changed(os.path.join(outdir, f'ws_{scope}.h'), '\n'.join(out) + '\n')
        classes = [c for u in us for c in u.types]
        chunks = [classes[i:i + CHUNK] for i in range(0, len(classes), CHUNK)] or [[]]
        for n, chunk in enumerate(chunks):
            out = ['// Generated by webservices/wsgen.py from webservices/defs; do not edit.',
                   f'#include "ws_{scope}.h"', '', f'namespace ws::{scope}', '{', '']
            for c in chunk:
                gen_class_def(c, scope, out.append)
            if n == 0:
                for u in us:
                    gen_types_def(u, scope, out.append)
            out += [f'}} // namespace ws::{scope}']
            write_if_changed(os.path.join(outdir, f'ws_{scope}_{n}.cpp'), '\n'.join(out) + '\n')
    out = []
    gen_registration(model, out)
    write_if_changed(os.path.join(outdir, 'ws_registration.cpp'), '\n'.join(out) + '\n')
    # The list of generated sources, for the build.
    files = [f'ws_{s}_{n}.cpp' for s, us in scopes.items()
             for n in range(max(1, -(-sum(len(u.types) for u in us) // CHUNK)))]
    write_if_changed(os.path.join(outdir, 'sources.txt'), '\n'.join(files + ['ws_registration.cpp']) + '\n')


if __name__ == '__main__':
    try:
        main(sys.argv)
    except DefError as e:
        sys.stderr.write(f'wsgen: {e}\n')
        sys.exit(1)
