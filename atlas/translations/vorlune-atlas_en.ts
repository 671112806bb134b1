<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Files</name>
    <message>
        <location filename="../Files.cpp" line="25"/>
        <source>ファイル &quot;%1&quot; に書き込めません。%2</source>
        <translation>Cannot write the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <location filename="../Files.cpp" line="28"/>
        <source>ファイル &quot;%1&quot; を作成できません。%2</source>
        <translation>Cannot create the file &quot;%1&quot;. %2</translation>
    </message>
</context>
<context>
    <name>TAtlasWindow</name>
    <message>
        <location filename="../AtlasWindow.cpp" line="71"/>
        <source>Vorlune Atlas</source>
        <translation>Vorlune Atlas</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="82"/>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="86"/>
        <source>すべての世界</source>
        <translation>All worlds</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="86"/>
        <source>シードリスト</source>
        <translation>Seed list</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="87"/>
        <source>お気に入り</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="87"/>
        <source>検索結果</source>
        <translation>Search results</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="90"/>
        <source>ページ </source>
        <translation>Seed </translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="94"/>
        <source>移動</source>
        <translation>Go</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="96"/>
        <source>大きさ </source>
        <translation>Size </translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="115"/>
        <source>最初のページ</source>
        <translation>First seed</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="116"/>
        <source>最後のページ</source>
        <translation>Last seed</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="118"/>
        <location filename="../AtlasWindow.cpp" line="240"/>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="119"/>
        <source>スケッチ</source>
        <translation>Sketch</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="134"/>
        <source>探す</source>
        <translation>Find</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="139"/>
        <source>世界</source>
        <translation>World</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="150"/>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="628"/>
        <source>条件 %1: 領域 &quot;%2&quot; は X0..X1,Y0..Y1 の形ではありません (0 ≤ X0 ≤ X1 ≤ 95, 0 ≤ Y0 ≤ Y1 ≤ 63、両端のセルを含む)</source>
        <translation>Condition %1: the region &quot;%2&quot; is not X0..X1,Y0..Y1 (0 ≤ X0 ≤ X1 ≤ 95, 0 ≤ Y0 ≤ Y1 ≤ 63, cells at both ends included)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="634"/>
        <source>条件 %1: 最小 %2 が最大 %3 より大きいので、どの世界も当てはまりません</source>
        <translation>Condition %1: the minimum %2 is above the maximum %3, so no world can match</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="671"/>
        <source>%1 / %2 を検索 · %3 個見つかりました · 毎秒 %4 シード · 残り %5</source>
        <translation>%1 / %2 searched · %3 found · %4 seeds a second · %5 left</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="685"/>
        <source>上限の %1 個に達したので止めました (%2 / %3 を検索)</source>
        <translation>Stopped at the limit of %1 results (%2 / %3 searched)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="689"/>
        <source>停止しました: %1 個見つかりました</source>
        <translation>Stopped: %1 found</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="691"/>
        <source>完了: %1 個見つかりました</source>
        <translation>Done: %1 found</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="181"/>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="54"/>
        <source>&apos;%1&apos; は整数ではありません.</source>
        <translation>&apos;%1&apos; is not an integer.</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="62"/>
        <source>%1 時間 %2 分</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="63"/>
        <source>%1 分 %2 秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="64"/>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="164"/>
        <source>シードリストを読み込み中: %1 / %2 バイト</source>
        <translation>Reading the seed list: %1 / %2 bytes</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="182"/>
        <source>シードリストを開く...</source>
        <translation>Open seed list...</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="184"/>
        <source>シードリストを開く</source>
        <translation>Open seed list</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="185"/>
        <source>シードリスト (*.txt *.csv);;すべてのファイル (*)</source>
        <translation>Seed lists (*.txt *.csv);;All files (*)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="188"/>
        <source>お気に入りを読み込む...</source>
        <translation>Import favourites...</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="190"/>
        <source>お気に入りを読み込む</source>
        <translation>Import favourites</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="191"/>
        <source>シードリスト (*.txt);;すべてのファイル (*)</source>
        <translation>Seed lists (*.txt);;All files (*)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="196"/>
        <source>お気に入りを書き出す...</source>
        <translation>Export favourites...</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="198"/>
        <source>お気に入りを書き出す</source>
        <translation>Export favourites</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="199"/>
        <source>シードリスト (*.txt)</source>
        <translation>Seed lists (*.txt)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="206"/>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="222"/>
        <source>尺度</source>
        <translation>Measure</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="222"/>
        <source>最小</source>
        <translation>Min</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="222"/>
        <source>最大</source>
        <translation>Max</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="222"/>
        <source>領域 X0..X1,Y0..Y1</source>
        <translation>Region X0..X1,Y0..Y1</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="225"/>
        <source>条件を追加</source>
        <translation>Add condition</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="226"/>
        <source>条件を削除</source>
        <translation>Remove condition</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="233"/>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="248"/>
        <source>似ている世界のページ</source>
        <translation>Like the world of seed</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="249"/>
        <source>違うセルの数の上限</source>
        <translation>At most this many cells differ</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="250"/>
        <source>スレッド数</source>
        <translation>Threads</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="252"/>
        <source>条件 (すべて満たす世界を探します)</source>
        <translation>Conditions (worlds that meet them all)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="298"/>
        <source>陸地</source>
        <translation>Any land</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="299"/>
        <source>問わない</source>
        <translation>Don&apos;t care</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="323"/>
        <source>ペン %1</source>
        <translation>Pen %1</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="328"/>
        <source>塗りつぶし</source>
        <translation>Fill</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="331"/>
        <source>消去</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="333"/>
        <source>スケッチをすべて「問わない」に戻します (元に戻せます)</source>
        <translation>Sets every cell of the sketch back to &quot;don&apos;t care&quot; (can be undone)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="338"/>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="339"/>
        <source>元に戻す (Ctrl+Z)</source>
        <translation>Undo (Ctrl+Z)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="341"/>
        <source>やり直す</source>
        <translation>Redo</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="342"/>
        <source>やり直す (Ctrl+Shift+Z)</source>
        <translation>Redo (Ctrl+Shift+Z)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="359"/>
        <source>読み込む...</source>
        <translation>Load...</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="362"/>
        <source>スケッチを読み込む</source>
        <translation>Load sketch</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="363"/>
        <source>画像 (*.png *.bmp *.ppm);;すべてのファイル (*)</source>
        <translation>Pictures (*.png *.bmp *.ppm);;All files (*)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="371"/>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="374"/>
        <source>スケッチを保存</source>
        <translation>Save sketch</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="374"/>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="385"/>
        <source>最も近い世界を探す</source>
        <translation>Find the nearest worlds</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="397"/>
        <source>件数</source>
        <translation>How many</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="460"/>
        <source>シードリストの読み込みを取り消しました</source>
        <translation>Reading the seed list was cancelled</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="470"/>
        <source>シードリスト: %1 個のシード</source>
        <translation>Seed list: %1 seeds</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="610"/>
        <source>最初のページが最後のページより大きい</source>
        <translation>The first seed is greater than the last seed</translation>
    </message>
</context>
<context>
    <name>TDetailView</name>
    <message>
        <location filename="../DetailView.cpp" line="28"/>
        <source>海</source>
        <translation>sea</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="29"/>
        <source>平地</source>
        <translation>plain</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="30"/>
        <source>森</source>
        <translation>forest</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="31"/>
        <source>山</source>
        <translation>mountain</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="32"/>
        <source>氷</source>
        <translation>ice</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="33"/>
        <source>砂漠</source>
        <translation>desert</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="34"/>
        <source>島</source>
        <translation>islands</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="35"/>
        <source>最大の陸</source>
        <translation>largest land</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="36"/>
        <source>湖</source>
        <translation>lakes</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="37"/>
        <source>海岸</source>
        <translation>coast</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="67"/>
        <source>標本 %1 個の世界のうち %2% がこれより少ない</source>
        <translation>%2% of a sample of %1 worlds have fewer</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="140"/>
        <source>世界を選んでください</source>
        <translation>Choose a world</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="154"/>
        <location filename="../DetailView.cpp" line="258"/>
        <source>☆ お気に入り</source>
        <translation>☆ Favourite</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="156"/>
        <source>シードをコピー</source>
        <translation>Copy seed</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="157"/>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="165"/>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="165"/>
        <source>セル数</source>
        <translation>Cells</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="165"/>
        <source>割合</source>
        <translation>Share</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="165"/>
        <source>標本の中で</source>
        <translation>Among a sample</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="221"/>
        <source>ページ %1</source>
        <translation>Seed %1</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="258"/>
        <source>★ お気に入り</source>
        <translation>★ Favourite</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="275"/>
        <source>名前を付けて保存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="276"/>
        <source>PNG 画像 (*.png);;ビットマップ (*.bmp)</source>
        <translation>PNG picture (*.png);;Bitmap (*.bmp)</translation>
    </message>
</context>
<context>
    <name>TFavourites</name>
    <message>
        <location filename="../Favourites.cpp" line="33"/>
        <source>シードリスト &quot;%1&quot; を読めません。%2</source>
        <translation>Cannot read the seed list &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <location filename="../Favourites.cpp" line="38"/>
        <source>シードリスト &quot;%1&quot; の %2 行目: &apos;%3&apos; は整数ではありません.</source>
        <translation>The seed list &quot;%1&quot;, line %2: &apos;%3&apos; is not an integer.</translation>
    </message>
    <message>
        <location filename="../Favourites.cpp" line="44"/>
        <source>シードリスト &quot;%1&quot; の %2 行目に NUL バイトがあります。シードのリストではありません。</source>
        <translation>The seed list &quot;%1&quot; holds a NUL byte on line %2: it is no list of seeds.</translation>
    </message>
    <message>
        <location filename="../Favourites.cpp" line="52"/>
        <source>シードリスト &quot;%1&quot; の %2 行目が %3 バイトを超えています。シードのリストではありません。</source>
        <translation>Line %2 of the seed list &quot;%1&quot; is longer than %3 bytes: it is no list of seeds.</translation>
    </message>
    <message>
        <location filename="../Favourites.cpp" line="111"/>
        <source>お気に入りのファイル &quot;%1&quot; が読めないため、上書きしません。</source>
        <translation>The favourites file &quot;%1&quot; cannot be read, so it is not overwritten.</translation>
    </message>
</context>
</TS>
