// The designer page's script: it lays out the controls, passes the files and values a person
// gives to the card-making library (WebAssembly) and shows what comes back: the card page of
// the preview, the findings, the saved files. What a card may hold, its defaults, limits and
// rules are the library's; nothing here decides them.
(function() {
  'use strict';
  var page = window.vellumioDesigner = { ready: null, module: null };
  var readyResolve;
  page.ready = new Promise(function(resolve) { readyResolve = resolve; });

  var $ = function(id) { return document.getElementById(id); };
  var M = null;                      // the module
  var work = {                       // the card in hand
    manifest: '',
    files: {},                       // name -> Uint8Array, every file ever given (undo needs them)
    history: [],                     // manifest texts, oldest first
    at: -1,
    screen: [1280, 720],
    settings: {},                    // every setting of the made card, as the controls show them
    made: null,                      // the last make's answer
    saved: true,
  };
  var encoder = new TextEncoder(), decoder = new TextDecoder();

  // ---- Carried bytes.
  function fromBase64(text) {
    text = text.replace(/\s+/g, '');
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    var binary = atob(text), out = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) out[i] = binary.charCodeAt(i);
    return out;
  }
  function carried(id) { return fromBase64(($(id) || { textContent: '' }).textContent); }
  function unpack(bytes, format) {
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream(format)));
  }

  // ---- Calls into the module: bytes in through its heap, the result read from its buffer.
  function withBytes(list, call) {
    var pointers = list.map(function(bytes) {
      var at = M._malloc(Math.max(1, bytes.length));
      M.HEAPU8.set(bytes, at);
      return at;
    });
    try {
      var args = [];
      list.forEach(function(bytes, i) { args.push(pointers[i], bytes.length); });
      return call.apply(null, args);
    } finally {
      pointers.forEach(function(at) { M._free(at); });
    }
  }
  function bytesOf(value) { return typeof value == 'string' ? encoder.encode(value) : value; }
  function resultBytes(size) {
    var at = M._designer_result();
    return M.HEAPU8.slice(at, at + size);
  }
  function answer(size) { return JSON.parse(decoder.decode(resultBytes(size))); }
  function call(name, strings, extra) {
    return withBytes(strings.map(bytesOf), function() {
      return M['_' + name].apply(null, Array.prototype.slice.call(arguments).concat(extra || []));
    });
  }

  // ---- The source.
  function putFile(name, bytes) {
    work.files[name] = bytes;
    call('designer_put_file', [name, bytes]);
  }
  function takeSource(result) {
    work.files = {};
    result.files.forEach(function(name) {
      work.files[name] = resultBytes(call('designer_file', [name]));
    });
    work.manifest = result.manifest;
    work.history = [work.manifest];
    work.at = 0;
  }
  // A name no other file of the source has, from the name the person's file had.
  function freshName(name) {
    name = name.replace(/[\\/]/g, '_') || 'file';
    if (!work.files[name]) return name;
    var dot = name.lastIndexOf('.'), stem = dot > 0 ? name.slice(0, dot) : name, ext = dot > 0 ? name.slice(dot) : '';
    for (var i = 2; ; i++) if (!work.files[stem + '-' + i + ext]) return stem + '-' + i + ext;
  }

  // ---- Making the card and showing it.
  var lastEdit = { path: null, time: 0 };

  // Makes the card from a manifest; on success it becomes the card in hand.
  function make(manifest) {
    var size = call('designer_make', [manifest], [work.screen[0], work.screen[1]]);
    var result = answer(size);
    if (!result.ok) return result;
    var at = M._designer_result();
    result.page = decoder.decode(M.HEAPU8.subarray(at + size, at + M._designer_result_size()));
    work.manifest = manifest;
    work.made = result;
    work.settings = result.settings || {};
    show(result);
    return result;
  }

  function remember(path) {
    var now = performance.now();
    // Typing in one field is one step of the history, not one per key.
    var same = path && path == lastEdit.path && now - lastEdit.time < 1500 && work.at == work.history.length - 1;
    lastEdit = { path: path, time: now };
    if (same) {
      work.history[work.at] = work.manifest;
    } else {
      work.history = work.history.slice(0, work.at + 1);
      work.history.push(work.manifest);
      work.at = work.history.length - 1;
    }
    work.saved = false;
    keep();
    fillControls();
  }

  function errorFor(control) { return $((control || 'status') + '-error') || $('status'); }
  function clearErrors() {
    Array.prototype.forEach.call(document.querySelectorAll('.error'), function(p) { p.textContent = ''; });
  }

  // One edit from one control: refused with the library's reason beside it, nothing changed.
  function edit(change, control) {
    clearErrors();
    var edited = answer(call('designer_edit', [work.manifest, JSON.stringify(change)]));
    var result = edited.ok ? make(edited.manifest) : edited;
    if (!result.ok) {
      errorFor(control).textContent = result.error;
      fillControls();
      return false;
    }
    remember(change.path || change.op);
    return true;
  }

  // ---- The preview.
  // One preview page loads at a time: WebKit drops a srcdoc given while the one before still
  // loads, and would go on showing the older card. A change made meanwhile waits for that load;
  // only the newest waiting page is loaded then.
  var previewLoading = false, waitingPage = null, previewLoads = 0;
  function loadPreview(html) {
    previewLoading = true;
    $('preview').srcdoc = html;
  }
  $('preview').addEventListener('load', function() {
    previewLoading = false;
    var loaded = ++previewLoads;
    if (waitingPage !== null) {
      var html = waitingPage;
      waitingPage = null;
      loadPreview(html);
      return;
    }
    var inner = $('preview').contentWindow.vellumio;
    (inner ? inner.ready : Promise.resolve()).then(function() {
      if (loaded === previewLoads && !previewLoading) page.previewShown = true;
    });
  });
  function show(result) {
    page.previewShown = false;
    if (previewLoading) waitingPage = result.page;
    else loadPreview(result.page);
    layOut(result);
    showFindings(result);
  }
  // The preview at the card's size, or scaled down to the stage's width on a narrower screen.
  function layOut(result) {
    var frame = $('preview'), width = result.window[0], height = result.window[1];
    var room = Math.max(160, $('stage').clientWidth);
    var scale = Math.min(1, room / width);
    frame.style.width = Math.floor(width * scale) + 'px';
    frame.style.height = Math.floor(height * scale) + 'px';
    page.previewScale = scale;
    var note = $('scale-note');
    note.hidden = scale >= 1;
    note.textContent = scale < 1 ? 'Shown at ' + Math.round(scale * 100) + '% of its size: this screen is narrower than the card (' + width + ' x ' + height + ').' : '';
    showSprites(result, scale);
  }

  function showFindings(result) {
    var list = $('findings');
    list.textContent = '';
    result.findings.forEach(function(finding) {
      var item = document.createElement('li');
      item.textContent = finding.text;
      item.dataset.kind = finding.kind;
      list.appendChild(item);
    });
    if (!result.findings.length) {
      var fine = document.createElement('li');
      fine.className = 'none';
      fine.textContent = 'Nothing: the card shows and plays as you see it here.';
      list.appendChild(fine);
    }
    var notes = $('notes');
    notes.textContent = '';
    result.notes.forEach(function(text) {
      var p = document.createElement('p');
      p.textContent = text;
      notes.appendChild(p);
    });
    if (!result.fits) {
      var offer = document.createElement('p'), fit = document.createElement('button');
      offer.textContent = 'The card is larger than a ' + work.screen[0] + ' x ' + work.screen[1] + ' screen.';
      fit.type = 'button';
      fit.id = 'fit-offer';
      fit.textContent = 'Fit the picture to the screen';
      fit.onclick = function() { edit({ op: 'set', path: '/fit', value: true }, 'fit'); };
      offer.appendChild(fit);
      notes.appendChild(offer);
    }
  }

  // Each sprite is a box over the preview: dragged with a mouse or a finger, nudged with the
  // arrow keys.
  function showSprites(result, scale) {
    var layer = $('sprite-layer');
    layer.textContent = '';
    result.sprites.forEach(function(sprite) {
      var box = document.createElement('button');
      box.type = 'button';
      box.className = 'sprite';
      box.setAttribute('aria-label', 'Sprite ' + (sprite.effect + 1));
      box.title = 'Sprite ' + (sprite.effect + 1) + ': drag it, or move it with the arrow keys';
      box.dataset.effect = sprite.effect;
      place(box, sprite.x, sprite.y, sprite, scale);
      dragging(box, sprite, scale);
      box.addEventListener('keydown', function(event) {
        var step = event.shiftKey ? 10 : 1, dx = 0, dy = 0;
        if (event.key == 'ArrowLeft') dx = -step;
        else if (event.key == 'ArrowRight') dx = step;
        else if (event.key == 'ArrowUp') dy = -step;
        else if (event.key == 'ArrowDown') dy = step;
        else return;
        event.preventDefault();
        moveSprite(sprite.effect, sprite.x + dx, sprite.y + dy);
      });
      layer.appendChild(box);
    });
  }
  function place(box, x, y, sprite, scale) {
    box.style.left = x * scale + 'px';
    box.style.top = y * scale + 'px';
    box.style.width = Math.max(8, sprite.width * scale) + 'px';
    box.style.height = Math.max(8, sprite.height * scale) + 'px';
  }
  function dragging(box, sprite, scale) {
    var start = null;
    box.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      box.setPointerCapture(event.pointerId);
      box.focus();
      start = { x: event.clientX, y: event.clientY };
      box.classList.add('dragging');
    });
    function moved(event) {
      return [sprite.x + Math.round((event.clientX - start.x) / scale), sprite.y + Math.round((event.clientY - start.y) / scale)];
    }
    box.addEventListener('pointermove', function(event) {
      if (!start) return;
      var at = moved(event);
      place(box, at[0], at[1], sprite, scale);
    });
    box.addEventListener('pointerup', function(event) {
      if (!start) return;
      var at = moved(event);
      start = null;
      box.classList.remove('dragging');
      if (at[0] != sprite.x || at[1] != sprite.y) moveSprite(sprite.effect, at[0], at[1]);
    });
    box.addEventListener('pointercancel', function() {
      start = null;
      place(box, sprite.x, sprite.y, sprite, scale);
    });
  }
  // x and y: where the sprite goes in the card window as the preview shows it at full size.
  function moveSprite(index, x, y) {
    if (edit({ op: 'placeSprite', effect: index, x: x, y: y }, 'sprite-' + index)) {
      var again = document.querySelector('.sprite[data-effect="' + index + '"]');
      if (again) again.focus();
    }
  }

  // ---- Controls.
  function valueAt(object, path) {
    return path.split('/').slice(1).reduce(function(value, key) {
      return value === undefined || value === null ? undefined : value[key];
    }, object);
  }
  // What a control shows: the manifest's value, else what the made card holds.
  function shown(path) {
    var manifest = JSON.parse(work.manifest), value = valueAt(manifest, path);
    return value === undefined ? valueAt(work.settings, path) : value;
  }
  function controlValue(control) {
    if (control.type == 'checkbox') return control.checked;
    if (control.value === '' && control.tagName == 'SELECT') return null;
    if ('number' in control.dataset) return control.value.trim() === '' ? null : Number(control.value);
    return control.value;
  }
  function fillControl(control) {
    var value = shown(control.dataset.path);
    if (control.type == 'checkbox') control.checked = !!value;
    else if (document.activeElement != control || !('live' in control.dataset)) control.value = value === undefined || value === null ? '' : value;
  }
  function fillControls() {
    Array.prototype.forEach.call(document.querySelectorAll('#controls [data-path]'), fillControl);
    $('undo').disabled = work.at <= 0;
    $('redo').disabled = work.at >= work.history.length - 1;
    listBands();
    listSprites();
  }
  function wire(control, errorId) {
    var live = 'live' in control.dataset;
    control.addEventListener(live ? 'input' : 'change', function() {
      var value = controlValue(control);
      edit({ op: 'set', path: control.dataset.path, value: value }, errorId || control.id);
    });
  }

  function field(parent, label, id, kind, path, value) {
    var row = document.createElement('div'), name = document.createElement('label'), input;
    row.className = 'field' + (kind == 'checkbox' ? ' check' : '');
    name.htmlFor = id;
    name.textContent = label;
    if (kind == 'select') {
      input = document.createElement('select');
      value.forEach(function(option, i) {
        var element = document.createElement('option');
        element.value = i;
        element.textContent = option;
        input.appendChild(element);
      });
      input.dataset.number = '';
    } else {
      input = document.createElement('input');
      input.type = kind;
      if (kind == 'number') input.dataset.number = '';
    }
    input.id = id;
    input.dataset.path = path;
    var error = document.createElement('p');
    error.className = 'error';
    error.id = id + '-error';
    if (kind == 'checkbox') {
      row.appendChild(input);
      row.appendChild(name);
    } else {
      row.appendChild(name);
      row.appendChild(input);
    }
    row.appendChild(error);
    parent.appendChild(row);
    fillControl(input);
    wire(input);
    return input;
  }
  function button(parent, text, id, action) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.id = id;
    b.onclick = action;
    parent.appendChild(b);
    return b;
  }
  function item(parent, title) {
    var box = document.createElement('div'), heading = document.createElement('h3');
    box.className = 'item';
    heading.textContent = title;
    box.appendChild(heading);
    parent.appendChild(box);
    return box;
  }

  // Rebuilds a list of items; the control that had the focus keeps it under its id.
  function relist(list, build) {
    var focused = document.activeElement && list.contains(document.activeElement) ? document.activeElement.id : null;
    list.textContent = '';
    build();
    if (focused && $(focused)) $(focused).focus();
  }

  function listBands() {
    var list = $('bands'), bands = shown('/bands') || [];
    relist(list, function() { bands.forEach(function(band, i) {
      var n = i + 1, at = '/bands/' + i, box = item(list, 'Band ' + n);
      field(box, 'Band ' + n + ' inner colour', 'band-' + n + '-inner', 'text', at + '/inner');
      field(box, 'Band ' + n + ' outer colour', 'band-' + n + '-outer', 'text', at + '/outer');
      field(box, 'Band ' + n + ' width', 'band-' + n + '-width', 'number', at + '/width');
      var actions = document.createElement('div');
      actions.className = 'actions';
      box.appendChild(actions);
      if (i > 0) button(actions, 'Move band ' + n + ' up', 'band-' + n + '-up', function() { edit({ op: 'move', path: at, to: i - 1 }, 'add-band'); });
      if (i < bands.length - 1) button(actions, 'Move band ' + n + ' down', 'band-' + n + '-down', function() { edit({ op: 'move', path: at, to: i + 1 }, 'add-band'); });
      button(actions, 'Remove band ' + n, 'band-' + n + '-remove', function() { edit({ op: 'remove', path: at }, 'add-band'); });
    }); });
  }

  function listSprites() {
    var list = $('sprites'), manifest = JSON.parse(work.manifest), effects = manifest.effects || [];
    relist(list, function() { effects.forEach(function(effect, i) {
      var n = i + 1, at = '/effects/' + i, box = item(list, 'Sprite ' + n);
      field(box, 'Sprite ' + n + ' x', 'sprite-' + n + '-x', 'number', at + '/x');
      field(box, 'Sprite ' + n + ' y', 'sprite-' + n + '-y', 'number', at + '/y');
      field(box, 'Sprite ' + n + ' frame width', 'sprite-' + n + '-frame-width', 'number', '/strips/' + effect.strip + '/frameWidth');
      field(box, 'Sprite ' + n + ' delay', 'sprite-' + n + '-delay', 'number', at + '/delay');
      field(box, 'Sprite ' + n + ' transparent', 'sprite-' + n + '-transparent', 'checkbox', at + '/transparent');
      field(box, 'Sprite ' + n + ' flip vertically', 'sprite-' + n + '-flip-v', 'checkbox', at + '/flipV');
      field(box, 'Sprite ' + n + ' flip horizontally', 'sprite-' + n + '-flip-h', 'checkbox', at + '/flipH');
      field(box, 'Sprite ' + n + ' flash', 'sprite-' + n + '-flash', 'select', at + '/flash',
            ['No flashing', 'Blink, starting hidden', 'Blink, starting shown']);
      field(box, 'Sprite ' + n + ' speed across', 'sprite-' + n + '-speed-h', 'number', at + '/speedH');
      field(box, 'Sprite ' + n + ' speed down', 'sprite-' + n + '-speed-v', 'number', at + '/speedV');
      var actions = document.createElement('div');
      actions.className = 'actions';
      box.appendChild(actions);
      button(actions, 'Remove sprite ' + n, 'sprite-' + n + '-remove', function() { edit({ op: 'remove', path: at }, 'add-sprite'); });
    }); });
  }

  // ---- Files from the person.
  function readFile(file) {
    return file.arrayBuffer().then(function(buffer) { return new Uint8Array(buffer); });
  }
  function takeFile(input) {
    var file = input.files[0];
    if (!file) return;
    readFile(file).then(function(bytes) {
      input.value = '';
      var name = freshName(file.name);
      putFile(name, bytes);
      if (input.id == 'add-sprite') edit({ op: 'addSprite', image: name }, 'add-sprite');
      else edit({ op: 'set', path: input.dataset.file, value: name }, input.id);
    });
  }

  function openCard(file) {
    return readFile(file).then(function(bytes) {
      clearErrors();
      var result = answer(call('designer_open', [bytes]));
      if (!result.ok) {
        $('status').textContent = file.name + ': ' + result.error;
        return;
      }
      takeSource(result);
      var made = make(work.manifest);
      if (!made.ok) $('status').textContent = file.name + ': ' + made.error;
      else $('status').textContent = 'Opened ' + file.name + '.';
      $('file-name').value = file.name.replace(/\.(exe|html?|bin)$/i, '');
      work.saved = true;
      keep();
      fillControls();
    });
  }

  // ---- Undo and redo.
  function step(by) {
    var to = work.at + by;
    if (to < 0 || to >= work.history.length) return;
    var result = make(work.history[to]);
    if (!result.ok) return;
    work.at = to;
    lastEdit = { path: null, time: 0 };
    work.saved = false;
    keep();
    fillControls();
  }

  // ---- Saving.
  // A name every desktop accepts: characters some refuse become "_".
  function downloadName(extension) {
    var name = $('file-name').value.trim().replace(/[\u0000-\u001f<>:"\/\\|?*\u007f]/g, '_').replace(/[. ]+$/, '');
    if (!name || /^(con|prn|aux|nul|com\d|lpt\d)$/i.test(name)) name = 'card';
    return name + extension;
  }
  function download(name, bytes, type) {
    var link = document.createElement('a');
    link.download = name;
    link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  }
  function save(kind, extension, type) {
    var name = downloadName(extension);
    return page.player.then(function() {
      var size = call('designer_save', [downloadName('.exe')], [kind]);
      var bytes = resultBytes(size);
      if (bytes[0] == 123) {  // "{": the answer says why nothing was saved
        $('status').textContent = JSON.parse(decoder.decode(bytes)).error;
        return;
      }
      download(name, bytes, type);
      work.saved = true;
      $('status').textContent = 'Saved ' + name + '.';
    });
  }

  // ---- Kept in the browser: the work comes back after a reload or a crash of the tab.
  var keeping = 0;
  function store(mode, action) {
    return new Promise(function(resolve, reject) {
      var open = indexedDB.open('vellumio-designer', 1);
      open.onupgradeneeded = function() { open.result.createObjectStore('work'); };
      open.onerror = function() { reject(open.error); };
      open.onsuccess = function() {
        var transaction = open.result.transaction('work', mode), request = action(transaction.objectStore('work'));
        transaction.oncomplete = function() { resolve(request.result); };
        transaction.onerror = function() { reject(transaction.error); };
      };
    });
  }
  function keep() {
    clearTimeout(keeping);
    keeping = setTimeout(function() {
      var kept = { manifest: work.manifest, files: work.files, history: work.history, at: work.at,
                   screen: work.screen, name: $('file-name').value, saved: work.saved };
      page.kept = store('readwrite', function(s) { return s.put(kept, 'current'); }).catch(function() {});
    }, 150);
  }
  function restore() {
    if (!window.indexedDB) return Promise.resolve(null);
    return store('readonly', function(s) { return s.get('current'); }).catch(function() { return null; });
  }

  // ---- Start.
  function wireControls() {
    Array.prototype.forEach.call(document.querySelectorAll('#controls [data-path]'), function(control) { wire(control); });
    Array.prototype.forEach.call(document.querySelectorAll('#controls [data-file], #add-sprite'), function(input) {
      input.addEventListener('change', function() { takeFile(input); });
    });
    Array.prototype.forEach.call(document.querySelectorAll('[data-screen]'), function(input) {
      input.addEventListener('change', function() {
        var value = Math.floor(Number(input.value)), before = work.screen.slice();
        work.screen[+input.dataset.screen] = value;
        var result = make(work.manifest);
        if (!result.ok) {
          work.screen = before;
          $('screen-width-error').textContent = result.error;
          input.value = before[+input.dataset.screen];
        } else {
          $('screen-width-error').textContent = '';
          keep();
        }
      });
    });
    $('add-band').onclick = function() { edit({ op: 'addBand' }, 'add-band'); };
    $('undo').onclick = function() { step(-1); };
    $('redo').onclick = function() { step(1); };
    $('open-card').addEventListener('change', function() {
      var file = this.files[0];
      this.value = '';
      if (file) openCard(file);
    });
    $('save-windows').onclick = function() { save(1, '.exe', 'application/octet-stream'); };
    $('save-page').onclick = function() { save(2, '.html', 'text/html'); };
    $('save-source').onclick = function() { save(3, '.zip', 'application/zip'); };
    $('file-name').addEventListener('change', keep);
    $('play-sound').onclick = playSound;
    document.addEventListener('keydown', function(event) {
      if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
      var key = event.key.toLowerCase();
      if (key == 'z' || key == 'y') {
        if (event.target.tagName == 'TEXTAREA' || (event.target.tagName == 'INPUT' && event.target.type == 'text')) {
          if (!(event.target.id == 'message')) return;
        }
        event.preventDefault();
        step(key == 'y' || event.shiftKey ? 1 : -1);
      }
    });
    // The preview follows the stage's width: a phone turned, a window resized, the layout settled.
    var stageWidth = 0;
    new ResizeObserver(function() {
      var width = $('stage').clientWidth;
      if (width == stageWidth) return;
      stageWidth = width;
      if (work.made) layOut(work.made);
    }).observe($('stage'));
    window.addEventListener('beforeunload', function(event) {
      if (work.saved) return;
      event.preventDefault();
      event.returnValue = '';
    });
    var depth = 0;
    document.addEventListener('dragenter', function(event) { event.preventDefault(); depth++; $('drop-hint').hidden = false; });
    document.addEventListener('dragleave', function() { if (--depth <= 0) { depth = 0; $('drop-hint').hidden = true; } });
    document.addEventListener('dragover', function(event) { event.preventDefault(); });
    document.addEventListener('drop', function(event) {
      event.preventDefault();
      depth = 0;
      $('drop-hint').hidden = true;
      var file = event.dataTransfer && event.dataTransfer.files[0];
      if (file) openCard(file);
    });
    var styles = answer(M._designer_frame_styles()), select = $('frame-style');
    var none = document.createElement('option');
    none.value = '';
    none.textContent = '(as set below)';
    select.appendChild(none);
    styles.forEach(function(name) {
      var option = document.createElement('option');
      option.value = option.textContent = name;
      select.appendChild(option);
    });
  }

  var playing = null;
  function playSound() {
    var button = $('play-sound');
    if (playing) {
      playing.pause();
      URL.revokeObjectURL(playing.src);
      playing = null;
      button.textContent = 'Play sound';
      return;
    }
    var name = shown('/sound'), bytes = name && work.files[name];
    if (!bytes) {
      $('sound-error').textContent = 'The card has no sound of its own file to play here.';
      return;
    }
    playing = new Audio(URL.createObjectURL(new Blob([bytes])));
    playing.onended = function() { if (playing) playSound(); };
    playing.play().catch(function() {
      $('sound-error').textContent = 'This browser cannot play this sound; the card on Windows can.';
      playSound();
    });
    button.textContent = 'Stop sound';
  }

  // The card page's engine, compiled once: every preview page takes it from here.
  function shareEngine(shell) {
    var blocks = new DOMParser().parseFromString(shell, 'text/html');
    var block = function(id) { return unpack(fromBase64(blocks.getElementById(id).textContent), 'gzip'); };
    window.vellumioEngine = {
      module: block('engine-wasm').arrayBuffer().then(function(wasm) { return WebAssembly.compile(wasm); }),
      script: block('engine-script').text(),
    };
  }

  function start(module) {
    M = module;
    page.module = M;
    var shell = unpack(carried('page-shell'), 'deflate').arrayBuffer().then(function(buffer) {
      var bytes = new Uint8Array(buffer);
      call('designer_set_shell', [bytes]);
      shareEngine(decoder.decode(bytes));
    });
    page.player = shell.then(function() {
      return unpack(carried('player'), 'deflate').arrayBuffer();
    }).then(function(buffer) {
      call('designer_set_player', [new Uint8Array(buffer)]);
    });
    wireControls();
    return Promise.all([shell, restore()]).then(function(ready) {
      var kept = ready[1];
      if (kept && kept.manifest) {
        work.files = {};
        Object.keys(kept.files).forEach(function(name) { putFile(name, kept.files[name]); });
        work.manifest = kept.manifest;
        work.history = kept.history;
        work.at = kept.at;
        work.screen = kept.screen;
        work.saved = kept.saved;
        $('file-name').value = kept.name || 'card';
        $('screen-width').value = work.screen[0];
        $('screen-height').value = work.screen[1];
      } else {
        takeSource(answer(M._designer_example()));
      }
      var result = make(work.manifest);
      if (!result.ok) $('status').textContent = result.error;
      fillControls();
      return new Promise(function(resolve) {
        $('preview').addEventListener('load', function() {
          var inner = $('preview').contentWindow.vellumio;
          (inner ? inner.ready : Promise.resolve()).then(resolve);
        }, { once: true });
      });
    }).then(function() {
      page.loaded = true;
      readyResolve(true);
    });
  }

  // What the designer holds now, for its tests and benchmarks.
  page.state = function() {
    var made = work.made || {};
    return { manifest: JSON.parse(work.manifest), settings: work.settings, window: made.window, fits: made.fits,
             notes: made.notes, findings: made.findings, sprites: made.sprites, pictureInset: made.pictureInset,
             pictureScale: made.pictureScale, at: work.at, saved: work.saved };
  };

  function fail(error) {
    $('status').textContent = 'The designer could not start: ' + error;
    page.loaded = false;
    readyResolve(false);
  }

  var wasm = WebAssembly.compileStreaming(new Response(unpack(carried('designer-wasm'), 'gzip').body, { headers: { 'Content-Type': 'application/wasm' } }));
  unpack(carried('designer-script'), 'gzip').text().then(function(text) {
    var script = document.createElement('script');
    script.textContent = text;
    document.body.appendChild(script);
    return VellumioDesigner({
      instantiateWasm: function(imports, receive) {
        wasm.then(function(module) {
          return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
        }).catch(fail);
        return {};
      },
    });
  }).then(start).catch(fail);
})();
