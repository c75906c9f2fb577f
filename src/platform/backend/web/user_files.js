// The page's side of web_user_files.cpp: files handed to the user (a download, the system's
// share sheet), a file picked by them, and the clipboard.
/* global Module, HEAPU8, _malloc, _free, withText */
Module.tkCopyText = (text) => {
  if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
  navigator.clipboard.writeText(text).catch((error) => console.warn('tallykeep: copy failed', error));
  return true;
};

Module.tkDownload = (name, type, bytes) => {
  const url = URL.createObjectURL(new Blob([bytes], {type}));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
};

// 1: the system's share sheet took it; 2: downloaded with the text copied; 3: downloaded.
Module.tkShare = (name, type, bytes, text) => {
  const file = new File([bytes], name, {type});
  const fallBack = () => { Module.tkDownload(name, type, bytes); return Module.tkCopyText(text) ? 2 : 3; };
  if (navigator.share && navigator.canShare && navigator.canShare({files: [file]})) {
    // The user closing the sheet is no failure; a refusal of the file is.
    navigator.share({files: [file], text}).catch((error) => { if (error && error.name !== 'AbortError') fallBack(); });
    return 1;
  }
  return fallBack();
};

Module.tkPickFile = (accept) => {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = accept;
  input.style.display = 'none';
  input.addEventListener('change', () => {
    const file = input.files && input.files[0];
    input.remove();
    if (!file) return;
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      const data = _malloc(bytes.length || 1);
      HEAPU8.set(bytes, data);
      try {
        withText(file.name, (fileName) => withText(file.type, (fileType) =>
          Module._tk_web_file_picked(fileName, fileType, data, bytes.length)));
      } finally { _free(data); }
      if (Module.tkLoop) Module.tkLoop.wake();  // the page's loop may be asleep
    }).catch((error) => console.warn('tallykeep: the picked file could not be read', error));
  });
  document.body.appendChild(input);
  input.click();
};
