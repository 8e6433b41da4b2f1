// The page's scripts read as the rest of the code does: no function longer than about a screen,
// and no name used above the `let` or `const` that makes it (a closure that reads a variable
// made further down hides the order in which the page's state comes to be).
//
//   node script_shape_test.mjs [FILE.js ...]   (default: every script of src/web/js/)
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { test } from "node:test";
import assert from "node:assert/strict";

const require = createRequire(import.meta.url);
let acorn, walk;
try {
  acorn = require("/usr/share/nodejs/acorn");
  walk = require("/usr/share/nodejs/acorn-walk");
} catch {
  console.log("skipped: acorn is not installed (Debian's node-acorn)");
  process.exit(77);
}

const MAX_LINES = 60;
const scriptDir = new URL("../../src/web/js/", import.meta.url).pathname;
const files = process.argv.length > 2 ? process.argv.slice(2)
  : readdirSync(scriptDir).filter((f) => f.endsWith(".js")).map((f) => path.join(scriptDir, f));

const parse = (file) => acorn.parse(readFileSync(file, "utf8"), { ecmaVersion: "latest", sourceType: "module", locations: true });
const isFunction = (n) => /^(FunctionDeclaration|FunctionExpression|ArrowFunctionExpression)$/.test(n.type);

function longFunctions(tree) {
  const out = [];
  walk.full(tree, (n) => {
    if (!isFunction(n)) return;
    const lines = n.loc.end.line - n.loc.start.line + 1;
    if (lines > MAX_LINES) out.push(`line ${n.loc.start.line}: a function of ${lines} lines`);
  });
  return out;
}

// The names a pattern binds.
function bound(pattern, out = []) {
  if (!pattern) return out;
  if (pattern.type === "Identifier") out.push(pattern);
  else if (pattern.type === "ObjectPattern") for (const p of pattern.properties) bound(p.type === "RestElement" ? p.argument : p.value, out);
  else if (pattern.type === "ArrayPattern") for (const p of pattern.elements) bound(p, out);
  else if (pattern.type === "AssignmentPattern") bound(pattern.left, out);
  else if (pattern.type === "RestElement") bound(pattern.argument, out);
  return out;
}

// What each scope declares: name -> { at, lexical } (lexical for let, const and class).
function declared(node) {
  const names = new Map();
  const put = (ids, lexical) => ids.forEach((id) => names.set(id.name, { at: id.start, lexical }));
  const body = node.type === "Program" || node.type === "BlockStatement" ? node.body
    : node.type === "SwitchCase" ? node.consequent : [];
  for (const s of body) {
    if (s.type === "VariableDeclaration" && s.kind !== "var") put(s.declarations.flatMap((d) => bound(d.id)), true);
    if (s.type === "ClassDeclaration") put([s.id], true);
    if (s.type === "FunctionDeclaration") put([s.id], false);
    if (s.type === "ImportDeclaration") put(s.specifiers.map((x) => x.local), false);
    if (/^Export/.test(s.type) && s.declaration?.type === "VariableDeclaration") {
      put(s.declaration.declarations.flatMap((d) => bound(d.id)), true);
    }
  }
  if (/^For(Of|In)?Statement$/.test(node.type)) {
    const init = node.init ?? node.left;
    if (init?.type === "VariableDeclaration") put(init.declarations.flatMap((d) => bound(d.id)), false);
  }
  if (isFunction(node)) put(node.params.flatMap((p) => bound(p)), false);
  if (node.type === "CatchClause") put(bound(node.param), false);
  return names;
}

// An identifier that reads a variable, as against one that names a property or binds a name.
function reads(id, parent) {
  if (!parent) return true;
  if (parent.type === "MemberExpression" && parent.property === id && !parent.computed) return false;
  if ((parent.type === "Property" || parent.type === "MethodDefinition" || parent.type === "PropertyDefinition") &&
      parent.key === id && !parent.computed && !parent.shorthand) return false;
  if (/Specifier$|^Labeled|^Break|^Continue/.test(parent.type)) return false;
  return true;
}

function usedAboveTheirLet(tree) {
  const out = [];
  walk.fullAncestor(tree, (n, ancestors) => {
    if (n.type !== "Identifier") return;
    const parent = ancestors[ancestors.length - 2];
    if (!reads(n, parent)) return;
    for (let i = ancestors.length - 2; i >= 0; i--) {
      const d = declared(ancestors[i]).get(n.name);
      if (!d) continue;
      if (d.lexical && n.start < d.at) out.push(`line ${n.loc.start.line}: ${n.name} is used above its declaration`);
      return;
    }
  });
  return out;
}

// Every file's faults, "file.js line N: ...", so that one run names them all.
const faults = (check) => files.flatMap((file) => check(parse(file)).map((f) => `${path.basename(file)} ${f}`));

test("no function of the page's scripts is longer than about a screen", () => {
  assert.deepEqual(faults(longFunctions), []);
});

test("no name in the page's scripts is used above its let or const", () => {
  assert.deepEqual(faults(usedAboveTheirLet), []);
});
