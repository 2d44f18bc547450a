// The dashboard's page: our own HTML, CSS and a little JavaScript that draws the funnel as SVG
// from /admin/data.json and fills the edit forms.
#pragma once

namespace productserver {

// Style for both the login page and the dashboard, served from its own route because the pages'
// Content-Security-Policy refuses inline styles. The names are shared with the other texts here:
// kDashboardScript gives the bars bar-start, bar-won and bar-failed, and both kDashboardPage and
// the script's form function use inline, which keeps a form and its button in the line of a table
// cell. Without the bar rules the three columns of a level would all be drawn in SVG's default
// black. The wide text input serves the promotion texts.
inline constexpr const char* kAdminStyle = R"css(
body { font-family: sans-serif; margin: 2em; color: #222; background: #fafafa; }
h1 { font-size: 1.4em; } h2 { font-size: 1.1em; margin-top: 2em; }
table { border-collapse: collapse; } td, th { border: 1px solid #ccc; padding: 4px 8px; text-align: left; }
form.inline { display: inline; } .error { color: #b00; } .bar-start { fill: #8ab; } .bar-won { fill: #4a4; }
.bar-failed { fill: #c55; } input[type=text] { width: 30em; }
)css";

// Admin::LoginPage fills the two placeholders: {{MESSAGE}} with escaped text, empty on a first
// visit, and {{CSRF}} with the token it also sets as the admin_login cookie. Replace changes only
// the first occurrence of each, so a placeholder must not be used twice. The field names csrf,
// user and password are the ones Admin::Login reads; renaming one here alone would make every
// sign-in fail. The token needs no escaping because it consists of hex digits.
inline constexpr const char* kLoginPage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Product server: sign in</title><link rel="stylesheet" href="/admin/style.css"></head>
<body><h1>Product server</h1>
<p class="error" id="message">{{MESSAGE}}</p>
<form method="post" action="/admin/login">
<input type="hidden" name="csrf" value="{{CSRF}}">
<p><label>User <input name="user" id="user" autocomplete="username"></label></p>
<p><label>Password <input type="password" name="password" id="password" autocomplete="current-password"></label></p>
<p><button type="submit" id="signin">Sign in</button></p>
</form></body></html>
)html";

// Sent as it stands, with no project data in it; kDashboardScript fills it from data.json. The
// script finds the tables, the drawing and the switches by id, and the csrf inputs by class, so
// those must stay in step with it. The csrf inputs are empty until the data arrives, and a form
// posted before then is refused with 403. Checkbox names equal both the keys in the JSON and the
// parameters that /admin/project reads, and their value "1" is what that route takes as on. The
// script tag comes last so that the elements exist when it runs.
inline constexpr const char* kDashboardPage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Product server</title><link rel="stylesheet" href="/admin/style.css"></head>
<body><h1>Product server: project <span id="project"></span></h1>
<form method="post" action="/admin/logout" class="inline"><input type="hidden" name="csrf" class="csrf"><button>Sign out</button></form>
<h2>Levels: started, won, failed</h2>
<svg id="funnel" width="640" height="240" role="img" aria-label="funnel"></svg>
<table id="funnel-table"><thead><tr><th>Level</th><th>Started</th><th>Won</th><th>Failed</th></tr></thead><tbody></tbody></table>
<h2>Advertisements per placement</h2>
<table id="ads"><thead><tr><th>Kind</th><th>Placement</th><th>Shown</th><th>Clicked</th></tr></thead><tbody></tbody></table>
<h2>Sessions per day</h2>
<table id="sessions"><thead><tr><th>Day</th><th>Sessions</th></tr></thead><tbody></tbody></table>
<h2>Project switches</h2>
<form method="post" action="/admin/project" id="switches"><input type="hidden" name="csrf" class="csrf">
<label><input type="checkbox" name="TestAds" value="1"> Test ads</label>
<label><input type="checkbox" name="ShowAds" value="1"> Show ads</label>
<label><input type="checkbox" name="ShowCrossPromo" value="1"> Show cross-promotion</label>
<label><input type="checkbox" name="EnableLog" value="1"> Enable log</label>
<label>Campaign type <input name="CampaignType" size="3"></label>
<label>Campaign override <input name="CampaignOverride" size="3"></label>
<button>Save switches</button></form>
<h2>Placements (Google)</h2>
<table id="placements"><thead><tr><th>Placement</th><th>Type</th><th>Use</th><th></th></tr></thead><tbody></tbody></table>
<h2>Ad timer</h2>
<table id="timers"><thead><tr><th>Platform</th><th>Seconds</th><th></th></tr></thead><tbody></tbody></table>
<h2>Cross-promotion texts</h2>
<table id="promos"><thead><tr><th>Project</th><th>#</th><th>Text</th><th></th></tr></thead><tbody></tbody></table>
<script src="/admin/dashboard.js"></script>
</body></html>
)html";

// Fetches the data once per page load; a saved form redirects back to /admin/, which loads it
// afresh. Texts go in through textContent or attributes, so markup in a promotion text is shown
// and not run. Bars are scaled to the largest Started. With ten levels and a maximum of 50, a slot
// is 600 / 10 = 60 wide, its bars stand 20 apart and are 18 wide, and a Won of 25 is 210 * 25 / 50
// = 105 high, starting at y = 115. The 1 in each Math.max avoids dividing by zero when there are
// no levels or starts.
inline constexpr const char* kDashboardScript = R"js(
'use strict';
function el(tag, attrs, text) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = String(text);
  return e;
}
function row(cells) { const tr = el('tr'); for (const c of cells) { const td = el('td'); if (c instanceof Node) td.appendChild(c); else td.textContent = String(c); tr.appendChild(td); } return tr; }
function form(action, csrf, fields, label) {
  const f = el('form', {method: 'post', action: action, class: 'inline'});
  f.appendChild(el('input', {type: 'hidden', name: 'csrf', value: csrf}));
  for (const x of fields) f.appendChild(x);
  f.appendChild(el('button', {}, label));
  return f;
}
function drawFunnel(svg, funnel) {
  const ns = 'http://www.w3.org/2000/svg';
  const max = Math.max(1, ...funnel.map(l => l.Started));
  const w = 640, h = 240, slot = Math.max(12, Math.floor((w - 40) / Math.max(1, funnel.length)));
  funnel.forEach((l, i) => {
    [['Started', 'bar-start'], ['Won', 'bar-won'], ['Failed', 'bar-failed']].forEach(([key, cls], k) => {
      const r = document.createElementNS(ns, 'rect');
      const bh = Math.round((h - 30) * l[key] / max);
      r.setAttribute('x', 30 + i * slot + k * Math.floor(slot / 3));
      r.setAttribute('y', h - 20 - bh);
      r.setAttribute('width', Math.max(2, Math.floor(slot / 3) - 2));
      r.setAttribute('height', bh);
      r.setAttribute('class', cls + ' bar');
      r.setAttribute('data-level', l.Level);
      const t = document.createElementNS(ns, 'title');
      t.textContent = 'Level ' + l.Level + ': ' + key + ' ' + l[key];
      r.appendChild(t);
      svg.appendChild(r);
    });
    const label = document.createElementNS(ns, 'text');
    label.setAttribute('x', 30 + i * slot);
    label.setAttribute('y', h - 5);
    label.textContent = l.Level;
    svg.appendChild(label);
  });
}
fetch('/admin/data.json', {credentials: 'same-origin'}).then(r => r.json()).then(d => {
  document.getElementById('project').textContent = d.Project.Id;
  for (const c of document.querySelectorAll('input.csrf')) c.value = d.Csrf;
  drawFunnel(document.getElementById('funnel'), d.Summary.Funnel);
  const ft = document.querySelector('#funnel-table tbody');
  for (const l of d.Summary.Funnel) ft.appendChild(row([l.Level, l.Started, l.Won, l.Failed]));
  const at = document.querySelector('#ads tbody');
  for (const a of d.Summary.Ads) at.appendChild(row([a.Kind, a.Placement, a.Shown, a.Clicked]));
  const st = document.querySelector('#sessions tbody');
  for (const s of d.Summary.Sessions) st.appendChild(row([s.Day, s.Sessions]));
  const sw = document.getElementById('switches');
  for (const k of ['TestAds', 'ShowAds', 'ShowCrossPromo', 'EnableLog']) sw.elements[k].checked = d.Project[k];
  sw.elements.CampaignType.value = d.Project.CampaignType;
  sw.elements.CampaignOverride.value = d.Project.CampaignOverride;
  const pt = document.querySelector('#placements tbody');
  for (const p of d.Placements) {
    const type = el('select', {name: 'type'});
    for (const t of ['Network', 'CrossPromo', 'Both']) { const o = el('option', {value: t}, t); if (t === p.Type) o.selected = true; type.appendChild(o); }
    const use = el('input', {type: 'checkbox', name: 'use', value: '1'}); use.checked = p.Use;
    const f = form('/admin/placement', d.Csrf, [el('input', {type: 'hidden', name: 'platform', value: p.Platform}),
      el('input', {type: 'hidden', name: 'placement', value: p.Placement}), type, use], 'Save');
    f.id = 'placement-' + p.Placement;
    pt.appendChild(row([p.Placement, p.Type, p.Use ? 'yes' : 'no', f]));
  }
  const tt = document.querySelector('#timers tbody');
  for (const b of d.Timers) {
    tt.appendChild(row([b.Platform, b.Seconds, form('/admin/adtimer', d.Csrf, [el('input', {type: 'hidden', name: 'platform', value: b.Platform}),
      el('input', {name: 'seconds', value: b.Seconds, size: 5})], 'Save')]));
  }
  const pr = document.querySelector('#promos tbody');
  for (const p of d.Promotions) {
    const f = form('/admin/promo', d.Csrf, [el('input', {type: 'hidden', name: 'project', value: p.Project}),
      el('input', {type: 'hidden', name: 'position', value: p.Position}), el('input', {type: 'text', name: 'message', value: p.Message})], 'Save');
    pr.appendChild(row([p.Project, p.Position, p.Message, f]));
  }
});
)js";

} // namespace productserver
