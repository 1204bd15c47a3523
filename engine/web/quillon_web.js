/** @file The browser side of the web back end (an emscripten --js-library): Web Audio voices, IndexedDB flushes, links, the page hooks. */
var QuillonWebLibrary = {
  $QW: {
    ctx: null,
    clips: {},    // file path -> {buffer, waiting: [voice ids]} while decoding, then {buffer}
    voices: {},   // voice id -> {source, gain, path, loop, volume, pitch}
    syncing: false,
    syncAgain: false,
    firstFrame: false,

    context: function () {
      if (QW.ctx) return QW.ctx;
      var Ctor = window.AudioContext || window.webkitAudioContext;
      if (!Ctor) return null;
      QW.ctx = new Ctor();
      // Browsers keep sound off until the player touches the page: the first touch, click or
      // key resumes the context (and from then on whenever the tab comes back).
      var resume = function () {
        if (QW.ctx && QW.ctx.state !== 'running') QW.ctx.resume();
      };
      ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
        window.addEventListener(type, resume, {capture: true});
      });
      document.addEventListener('visibilitychange', function () {
        if (!QW.ctx) return;
        if (document.hidden) QW.ctx.suspend(); else QW.ctx.resume();
      });
      return QW.ctx;
    },

    clip: function (path) {
      var clip = QW.clips[path];
      if (clip) return clip;
      clip = QW.clips[path] = {buffer: null, waiting: [], failed: false};
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        clip.failed = true;
        console.error('Sound clip ' + path + ' could not be read');
        return clip;
      }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      QW.ctx.decodeAudioData(copy, function (buffer) {
        clip.buffer = buffer;
        var waiting = clip.waiting;
        clip.waiting = [];
        waiting.forEach(function (id) { if (QW.voices[id]) QW.start(id); });
      }, function () {
        clip.failed = true;
        console.error('Sound clip ' + path + ' could not be decoded');
        clip.waiting.forEach(function (id) { delete QW.voices[id]; });
        clip.waiting = [];
      });
      return clip;
    },

    start: function (id) {
      var v = QW.voices[id];
      var clip = QW.clips[v.path];
      var source = QW.ctx.createBufferSource();
      source.buffer = clip.buffer;
      source.loop = v.loop;
      source.playbackRate.value = v.pitch;
      var gain = QW.ctx.createGain();
      gain.gain.value = v.volume;
      source.connect(gain);
      gain.connect(QW.ctx.destination);
      source.onended = function () {
        if (QW.voices[id] && QW.voices[id].source === source) delete QW.voices[id];
      };
      v.source = source;
      v.gain = gain;
      source.start();
    },
  },

  quillon_audio_play: function (id, pathPtr, volume, pitch, loop) {
    var ctx = QW.context();
    if (!ctx) return 0;
    // A short sound asked for before the player's first touch would all sound at once when
    // the context resumes; only loops (music) wait for it.
    if (ctx.state !== 'running' && !loop) return 0;
    var path = UTF8ToString(pathPtr);
    var clip = QW.clip(path);
    if (clip.failed) return 0;
    QW.voices[id] = {source: null, gain: null, path: path, loop: !!loop, volume: volume, pitch: pitch};
    if (clip.buffer) QW.start(id); else clip.waiting.push(id);
    return 1;
  },

  quillon_audio_stop: function (id) {
    var v = QW.voices[id];
    if (!v) return;
    delete QW.voices[id];
    if (v.source) {
      try { v.source.stop(); } catch (e) { /* never started */ }
      v.source.disconnect();
    }
  },

  quillon_audio_playing: function (id) {
    return QW.voices[id] ? 1 : 0;
  },

  quillon_audio_volume: function (id, volume) {
    var v = QW.voices[id];
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
  },

  quillon_audio_pitch: function (id, pitch) {
    var v = QW.voices[id];
    if (!v) return;
    v.pitch = pitch;
    if (v.source) v.source.playbackRate.value = pitch;
  },

  // IndexedDB keeps what the in-memory data folder holds. One sync runs at a time (two would
  // race); writes during one are taken by the next. Each sync is one IndexedDB transaction,
  // so a tab closed or killed mid-way keeps the previous state whole.
  quillon_storage_flush__deps: ['$FS'],
  quillon_storage_flush: function () {
    if (QW.syncing) {
      QW.syncAgain = true;
      return;
    }
    QW.syncing = true;
    FS.syncfs(false, function (err) {
      QW.syncing = false;
      if (err) console.error('The saved game could not be stored in the browser: ' + err);
      if (QW.syncAgain) {
        QW.syncAgain = false;
        _quillon_storage_flush();
      }
      if (!QW.syncing && Module['onStorageFlushed']) Module['onStorageFlushed']();
    });
  },

  quillon_open_url: function (urlPtr) {
    window.open(UTF8ToString(urlPtr), '_blank', 'noopener');
  },

  quillon_copy_text: function (textPtr) {
    var text = UTF8ToString(textPtr);
    // The clipboard needs a secure page and the player's gesture; without them the text is
    // still in the log and in the solutions folder.
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(text).catch(function (e) { console.error('Not copied: ' + e); });
  },

  // A small "Open levels" control over the canvas, top right, shown only while the game offers
  // it (the menu: over a level it would cover the pad and the buttons): the chosen file's bytes
  // go to /picked in the in-memory file system and its path to the game, as a dropped file would.
  quillon_install_file_picker__deps: ['$FS', '$stringToNewUTF8'],
  quillon_install_file_picker: function () {
    if (document.getElementById('quillon-open-levels')) return;
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.txt,.sok,.xsb,text/plain';
    input.id = 'quillon-open-levels';
    input.style.display = 'none';
    var label = document.createElement('label');
    label.htmlFor = input.id;
    label.textContent = 'Open levels';
    label.id = 'quillon-open-levels-label';
    label.style.cssText = 'position:fixed;right:calc(8px + env(safe-area-inset-right));top:8px;z-index:5;' +
                          'padding:4px 10px;font:14px sans-serif;background:rgba(0,0,0,0.5);color:#fff;' +
                          'border-radius:6px;cursor:pointer;display:none';
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) return;
      var reader = new FileReader();
      reader.onload = function () {
        var name = file.name.replace(/[^A-Za-z0-9._-]/g, '_') || 'levels.txt';
        try {
          FS.mkdirTree('/picked');
          FS.writeFile('/picked/' + name, new Uint8Array(reader.result));
        } catch (e) {
          console.error('The file could not be handed to the game: ' + e);
          return;
        }
        var path = stringToNewUTF8('/picked/' + name);
        _quillon_file_picked(path);
        _free(path);
      };
      reader.onerror = function () { console.error('The file could not be read'); };
      reader.readAsArrayBuffer(file);
      input.value = '';
    });
    document.body.appendChild(input);
    document.body.appendChild(label);
  },

  quillon_offer_file_picker: function (offered) {
    var label = document.getElementById('quillon-open-levels-label');
    if (label) label.style.display = offered ? '' : 'none';
  },

  // Every object of a lost WebGL context is dead, and WebGL complains about each one deleted
  // after the context came back. Forgotten here, the renderer's deletes of those names are the
  // silent no-ops OpenGL makes of unknown names; the counter goes on, so no name is reused.
  quillon_gl_forget_objects__deps: ['$GL'],
  quillon_gl_forget_objects: function () {
    [GL.buffers, GL.programs, GL.framebuffers, GL.renderbuffers, GL.textures, GL.shaders, GL.vaos, GL.queries,
     GL.samplers, GL.transformFeedbacks, GL.syncs].forEach(function (table) { if (table) table.fill(null); });
  },

  // The way the canvas keeps its pixels the page asks for (?canvas=keep|copy|redraw): 1, 2, 3,
  // or 0 for the game's own choice; a word it does not know says so and is the game's choice.
  quillon_canvas_choice: function () {
    var asked = new URLSearchParams(location.search).get('canvas');
    if (asked === null) return 0;
    var choice = ['keep', 'copy', 'redraw'].indexOf(asked) + 1;
    if (!choice) console.error('Unknown ?canvas=' + asked + ' (keep, copy or redraw); the game\'s own choice is used');
    return choice;
  },

  // Whether the canvas is multisampled: yes unless the page asks ?antialias=0 (for measuring).
  quillon_canvas_antialias: function () {
    return new URLSearchParams(location.search).get('antialias') === '0' ? 0 : 1;
  },

  quillon_frame_drawn: function () {
    // Pictures drawn since the start, for the measurements (window.quillon.framesDrawn()).
    Module['framesDrawn'] = (Module['framesDrawn'] || 0) + 1;
    if (QW.firstFrame) return;
    QW.firstFrame = true;
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
};

autoAddDeps(QuillonWebLibrary, '$QW');
mergeInto(LibraryManager.library, QuillonWebLibrary);
