-- Neovim's own LSP client attached to pilot-lsp on a lesson: what a teacher sees. Run
-- headless by neovim.test.mjs: nvim --headless -i NONE -n +'luafile neovim.lua' LESSON, with
-- the configuration of docs/editors.md as init.lua (it attaches the client), or with -u NONE
-- and PILOT_NVIM_UTF8=1 (this script attaches one that offers UTF-8). PILOT_LSP names the
-- server, PILOT_NVIM_OUT where the findings go, as JSON.
local out = {}
local function finish(problem)
  out.problem = problem
  local file = io.open(os.getenv('PILOT_NVIM_OUT'), 'w')
  file:write(vim.fn.json_encode(out))
  file:close()
  vim.cmd('qall!')
end

local ok, problem = pcall(function()
  local buffer = vim.api.nvim_get_current_buf()
  local client
  if os.getenv('PILOT_NVIM_UTF8') == '1' then
    -- Columns in bytes, as Neovim counts them: offered as clangd's clients offer it.
    client = vim.lsp.start_client({
      name = 'pilot-lsp',
      cmd = { os.getenv('PILOT_LSP') },
      root_dir = vim.fn.getcwd(),
      settings = { pilot = { warnings = { 'all' } } },
      capabilities = vim.tbl_extend('force', vim.lsp.protocol.make_client_capabilities(),
                                    { offsetEncoding = { 'utf-8', 'utf-16' } }),
      offset_encoding = 'utf-8',
    })
    assert(client, 'pilot-lsp did not start')
    vim.lsp.buf_attach_client(buffer, client)
  else
    -- The user's configuration (init.lua) has attached it to the lesson.
    assert(vim.bo.filetype == 'pilot', 'the lesson has the filetype ' .. vim.bo.filetype)
    assert(vim.wait(10000, function() return next(vim.lsp.buf_get_clients(buffer)) ~= nil end, 20),
           'no client attached')
    client = next(vim.lsp.buf_get_clients(buffer))
  end
  local function wait(what, test)
    assert(vim.wait(10000, test, 20), 'timed out waiting for ' .. what)
  end

  -- The diagnostics as Neovim places them (lines and byte columns from 0).
  wait('diagnostics', function() return #vim.diagnostic.get(buffer) > 0 end)
  out.encoding = vim.lsp.get_client_by_id(client).offset_encoding
  out.diagnostics = {}
  for _, d in ipairs(vim.diagnostic.get(buffer)) do
    local lsp = d.user_data and d.user_data.lsp or {}
    table.insert(out.diagnostics, { line = d.lnum, col = d.col, end_col = d.end_col, severity = d.severity,
                                    code = lsp.code or d.code, message = d.message })
  end

  -- Go to definition from the name a J: or U: reaches.
  vim.api.nvim_win_set_cursor(0, { tonumber(os.getenv('PILOT_NVIM_JUMP_LINE')), tonumber(os.getenv('PILOT_NVIM_JUMP_COL')) })
  vim.lsp.buf.definition()
  wait('the jump', function() return vim.api.nvim_win_get_cursor(0)[1] ~= tonumber(os.getenv('PILOT_NVIM_JUMP_LINE')) end)
  out.definition = vim.api.nvim_win_get_cursor(0)

  -- Rename the label there, and a variable.
  local before = vim.api.nvim_buf_get_changedtick(buffer)
  vim.lsp.buf.rename(os.getenv('PILOT_NVIM_LABEL'))
  wait('the label renamed', function() return vim.api.nvim_buf_get_changedtick(buffer) ~= before end)
  vim.api.nvim_win_set_cursor(0, { tonumber(os.getenv('PILOT_NVIM_VARIABLE_LINE')), tonumber(os.getenv('PILOT_NVIM_VARIABLE_COL')) })
  before = vim.api.nvim_buf_get_changedtick(buffer)
  vim.lsp.buf.rename(os.getenv('PILOT_NVIM_VARIABLE'))
  wait('the variable renamed', function() return vim.api.nvim_buf_get_changedtick(buffer) ~= before end)
  out.lines = vim.api.nvim_buf_get_lines(buffer, 0, -1, false)
  vim.lsp.stop_client(client)
end)
finish(ok and vim.NIL or tostring(problem))
