{ Converts a binary component stream to its text form and back, through the stream
  converters of the Free Pascal runtime library:
    object_converter totext|tobinary <input> <output> }
program object_converter;

{$mode objfpc}

uses
  Classes, SysUtils;

var
  Input, Output: TFileStream;
begin
  if (ParamCount <> 3) or ((ParamStr(1) <> 'totext') and (ParamStr(1) <> 'tobinary')) then
  begin
    WriteLn(StdErr, 'usage: object_converter totext|tobinary <input> <output>');
    Halt(2);
  end;
  try
    Input := TFileStream.Create(ParamStr(2), fmOpenRead);
    try
      Output := TFileStream.Create(ParamStr(3), fmCreate);
      try
        if ParamStr(1) = 'totext' then
          ObjectBinaryToText(Input, Output)
        else
          ObjectTextToBinary(Input, Output);
      finally
        Output.Free;
      end;
    finally
      Input.Free;
    end;
  except
    on E: Exception do
    begin
      WriteLn(StdErr, E.Message);
      Halt(1);
    end;
  end;
end.
